#pragma once
// The classes of the XML library made by class identifier: the public XMLExport and XMLCheck and
// the document writers the export chooses by edition.
namespace DvXMLD2 {

// Records the library ("DvXMLD2.DLL") with the class-identifier factory and registers its classes.
void RegisterLibrary();

}  // namespace DvXMLD2
