#pragma once
// The software texts of the delivery's own file kinds: what a registered file's software item says when
// the user's application links name nothing for its extension. The desktop's description of an
// extension is not asked for these kinds: it is missing for some (SXF, SIMA, Jw_cad) and names
// another kind of file for others (.sfc is a game ROM to the desktop), and it follows the desktop's
// language, while these texts go into the delivered files.
#include <QString>

namespace FileKindSoftware {

// The text of a file kind by its extension (without the dot, any case); "" for a kind not in the table.
QString TextOf(const QString& extension);

}  // namespace FileKindSoftware
