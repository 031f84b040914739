#include "xmltools/export/SurveyNames.h"

#include "common/StringTable.h"

namespace DvXMLD2::SurveyNames {

void Names::Load(qint32 surveyCode) { m_base = (surveyCode == 2 || surveyCode == 3) ? 9000 : 9100; }

QString Names::operator[](Key key) const {
    if (m_base < 0)
        return QString();
    return StringTable::Text(QStringLiteral("DvXMLD2"), m_base + key);
}

}  // namespace DvXMLD2::SurveyNames
