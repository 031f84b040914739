#include "label/state/CPrintPositions.h"

namespace DvLBL2 {

QString CPrintPositions::CreateName() const {
    const QString base = QStringLiteral("印刷位置");
    if (Count() == 0)
        return base;
    const QList<std::shared_ptr<CPrintPosition>> positions = Members();
    for (qint64 n = 1;; ++n) {
        const QString name = base + QString::number(n);
        bool taken = false;
        for (const auto& position : positions) {
            if (JetText::Compare(position->Name, name) == 0) {
                taken = true;
                break;
            }
        }
        if (!taken)
            return name;
    }
}

std::shared_ptr<CPrintPosition> CPrintPositions::Add(std::shared_ptr<CPrintPosition>& objNewMember, int Index,
                                                     const QString& sKey, const QString& Name) {
    std::shared_ptr<CPrintPosition> position = objNewMember;
    if (!position) {
        position = std::make_shared<CPrintPosition>();
        position->Name = Name.isEmpty() ? CreateName() : Name;
    } else if (!Name.isEmpty()) {
        position->Name = Name;
    }
    Insert(position, Index, sKey);
    objNewMember.reset();
    return position;
}

std::shared_ptr<CPrintPosition> CPrintPositions::Add(int Index, const QString& sKey, const QString& Name) {
    std::shared_ptr<CPrintPosition> none;
    return Add(none, Index, sKey, Name);
}

}  // namespace DvLBL2
