#include "label/state/CDesignSheet.h"

#include "label/state/basGetPaperSize.h"

namespace DvLBL2 {

CDesignSheet::CDesignSheet() {
    basGetPaperSize::GetPaperSize(SIZE, 9, 0);
    DPages->Add();
}

bool CDesignSheets::HasName(const QString& name) const {
    for (const auto& sheet : Members())
        if (sheet->Name.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString CDesignSheets::CreateName() const {
    const QList<std::shared_ptr<CDesignSheet>> sheets = Members();
    for (qint64 n = 1;; ++n) {
        const QString name = QStringLiteral("レイアウト") + QString::number(n);
        bool taken = false;
        for (const auto& sheet : sheets) {
            if (sheet && JetText::Compare(sheet->Name, name) == 0) {
                taken = true;
                break;
            }
        }
        if (!taken)
            return name;
    }
}

std::shared_ptr<CDesignSheet> CDesignSheets::Add(std::shared_ptr<CDesignSheet>& objNewMember, int Index,
                                                 const QString& sKey, const QString& Name) {
    std::shared_ptr<CDesignSheet> sheet = objNewMember;
    if (!sheet) {
        sheet = std::make_shared<CDesignSheet>();
        sheet->Name = Name.isEmpty() ? CreateName() : Name;
    } else if (!Name.isEmpty()) {
        sheet->Name = Name;
    }
    Insert(sheet, Index, sKey);
    objNewMember.reset();
    return sheet;
}

std::shared_ptr<CDesignSheet> CDesignSheets::Add(int Index, const QString& sKey, const QString& Name) {
    std::shared_ptr<CDesignSheet> none;
    return Add(none, Index, sKey, Name);
}

}  // namespace DvLBL2
