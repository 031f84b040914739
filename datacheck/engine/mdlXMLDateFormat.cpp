#include "datacheck/engine/mdlXMLDateFormat.h"
#include "datacheck/engine/mdlXMLFileName.h"

namespace DvDCD2::mdlXMLDateFormat {

using mdlXMLFileName::MatchesShape;

bool IsYear(const QString& text) { return MatchesShape(text, "[12]###"); }

bool IsCompactDate(const QString& text) { return MatchesShape(text, "[12]###[01]#[0123]#"); }

bool IsHyphenDate(const QString& text) { return MatchesShape(text, "[12]###-[01]#-[0123]#"); }

}  // namespace DvDCD2::mdlXMLDateFormat
