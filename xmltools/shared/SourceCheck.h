#pragma once
// The one test of whether an import's source lies in a folder the import writes, replaces or swaps
// (or, for an import that walks its source's folder, the other way round). A run that read its own
// target would copy a folder into itself, or move the medium it reads to the trash with the folder it
// replaces.
//
// Folders are compared as the system finds them, by device and inode: a link on the way is followed,
// and a folder mounted a second time elsewhere is the same folder there.
#include <QString>
#include <QStringList>

namespace DvXMLD2::SourceCheck {

// Whether the entry at inner, or a folder above it, is the folder at outer. A missing tail of inner
// is passed over (a folder still to be made lies where its nearest existing level lies); false when
// outer is not there.
bool LiesWithin(const QString& inner, const QString& outer);

// Why a run that reads source and writes into written may not run, for the user, naming both; empty
// when it may. Refused: source within written; each folder the run reads below source within written
// (one may be a link or a mount into it): the folders named reads (without regard to case) and those
// below them to below levels; with walked (the run reads source's folder through), also written
// within source.
QString Refusal(const QString& source, const QString& written, bool walked = false, const QStringList& reads = {},
                int below = 0);

}  // namespace DvXMLD2::SourceCheck
