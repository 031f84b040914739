#include "datacheck/engine/CheckerFactory.h"

#include <QHash>

namespace DvDCD2::CheckerFactory {

namespace {

template <class I>
QHash<QString, std::function<std::unique_ptr<I>()>>& Makers() {
    static QHash<QString, std::function<std::unique_ptr<I>()>> makers;
    return makers;
}

template <class I>
void Register(const QString& className, std::function<std::unique_ptr<I>()> maker) {
    if (maker)
        Makers<I>().insert(className, std::move(maker));
    else
        Makers<I>().remove(className);
}

template <class I>
std::unique_ptr<I> FromRegistry(const QString& className) {
    const auto it = Makers<I>().constFind(className);
    if (it == Makers<I>().constEnd())
        return nullptr;
    return it.value()();
}

}  // namespace

std::unique_ptr<ICheckXMLDom> CreateDom(const QString& className) { return FromRegistry<ICheckXMLDom>(className); }

std::unique_ptr<ICheckXMLGeology> CreateGeology(const QString& className) {
    return FromRegistry<ICheckXMLGeology>(className);
}

std::unique_ptr<ICheckXMLPhoto> CreatePhoto(const QString& className) {
    return FromRegistry<ICheckXMLPhoto>(className);
}

std::unique_ptr<ICheckXMLDataSheet> CreateDataSheet(const QString& className) {
    return FromRegistry<ICheckXMLDataSheet>(className);
}

void RegisterDom(const QString& className, std::function<std::unique_ptr<ICheckXMLDom>()> maker) {
    Register<ICheckXMLDom>(className, std::move(maker));
}

void RegisterGeology(const QString& className, std::function<std::unique_ptr<ICheckXMLGeology>()> maker) {
    Register<ICheckXMLGeology>(className, std::move(maker));
}

void RegisterPhoto(const QString& className, std::function<std::unique_ptr<ICheckXMLPhoto>()> maker) {
    Register<ICheckXMLPhoto>(className, std::move(maker));
}

void RegisterDataSheet(const QString& className, std::function<std::unique_ptr<ICheckXMLDataSheet>()> maker) {
    Register<ICheckXMLDataSheet>(className, std::move(maker));
}

std::unique_ptr<ISxfLayerChecker> CreateSxf(const QString& className) {
    return FromRegistry<ISxfLayerChecker>(className);
}

void RegisterSxf(const QString& className, std::function<std::unique_ptr<ISxfLayerChecker>()> maker) {
    Register<ISxfLayerChecker>(className, std::move(maker));
}

void ClearRegistrations() {
    Makers<ISxfLayerChecker>().clear();
    Makers<ICheckXMLDom>().clear();
    Makers<ICheckXMLGeology>().clear();
    Makers<ICheckXMLPhoto>().clear();
    Makers<ICheckXMLDataSheet>().clear();
}

}  // namespace DvDCD2::CheckerFactory
