#pragma once
// Makes a checker class by its name. Each checker folder registers its classes in one function of
// its own (RegisterDocumentCheckers, ...), which the library's face calls once at start; a name
// nobody registered makes nothing, and the caller takes its "cannot be created" path. Tests may
// register a maker of their own under a name, replacing the registered one.
#include "datacheck/engine/CheckerInterfaces.h"

#include <QString>

#include <functional>
#include <memory>

namespace DvDCD2::CheckerFactory {

std::unique_ptr<ICheckXMLDom> CreateDom(const QString& className);
std::unique_ptr<ICheckXMLGeology> CreateGeology(const QString& className);
std::unique_ptr<ICheckXMLPhoto> CreatePhoto(const QString& className);
std::unique_ptr<ICheckXMLDataSheet> CreateDataSheet(const QString& className);
// The SXF layer checkers ("ZURUDAdo.CheckMain", "DIVOROVA.CheckMain").
std::unique_ptr<ISxfLayerChecker> CreateSxf(const QString& className);

// Registered makers (an empty function removes the registration). ClearRegistrations forgets
// every maker, the folders' own included.
void RegisterDom(const QString& className, std::function<std::unique_ptr<ICheckXMLDom>()> maker);
void RegisterGeology(const QString& className, std::function<std::unique_ptr<ICheckXMLGeology>()> maker);
void RegisterPhoto(const QString& className, std::function<std::unique_ptr<ICheckXMLPhoto>()> maker);
void RegisterDataSheet(const QString& className, std::function<std::unique_ptr<ICheckXMLDataSheet>()> maker);
void RegisterSxf(const QString& className, std::function<std::unique_ptr<ISxfLayerChecker>()> maker);
void ClearRegistrations();

}  // namespace DvDCD2::CheckerFactory
