#pragma once
// Makes a checker class by its name. A class exists once its header is in the library (any
// folder of it); until then its name makes nothing, and the caller takes its "cannot be created"
// path. Tests and later classes may also register a maker under a name, which takes precedence.
#include "datacheck/engine/CheckerInterfaces.h"

#include <QString>

#include <functional>
#include <memory>

namespace DvDCD2::CheckerFactory {

std::unique_ptr<ICheckXMLDom> CreateDom(const QString& className);
std::unique_ptr<ICheckXMLGeology> CreateGeology(const QString& className);
std::unique_ptr<ICheckXMLPhoto> CreatePhoto(const QString& className);
std::unique_ptr<ICheckXMLDataSheet> CreateDataSheet(const QString& className);
// The SXF layer checkers ("ZURUDAdo.CheckMain", "DIVOROVA.CheckMain") exist only once registered.
std::unique_ptr<ISxfLayerChecker> CreateSxf(const QString& className);

// Registered makers (an empty function removes the registration).
void RegisterDom(const QString& className, std::function<std::unique_ptr<ICheckXMLDom>()> maker);
void RegisterGeology(const QString& className, std::function<std::unique_ptr<ICheckXMLGeology>()> maker);
void RegisterPhoto(const QString& className, std::function<std::unique_ptr<ICheckXMLPhoto>()> maker);
void RegisterDataSheet(const QString& className, std::function<std::unique_ptr<ICheckXMLDataSheet>()> maker);
void RegisterSxf(const QString& className, std::function<std::unique_ptr<ISxfLayerChecker>()> maker);
void ClearRegistrations();

}  // namespace DvDCD2::CheckerFactory
