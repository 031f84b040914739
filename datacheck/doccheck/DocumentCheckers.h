#pragma once
// The document checkers by class name: the index, report, drawing, survey and photo checkers of
// each edition, and the SXF layer checkers the drawing files' content check asks for.
namespace DvDCD2 {

// Registers every class of this folder with the checker factory (once per process is enough).
void RegisterDocumentCheckers();

}  // namespace DvDCD2
