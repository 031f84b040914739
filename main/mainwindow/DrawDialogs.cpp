#include "main/mainwindow/DrawDialogs.h"

#include "main/items/ItemHost.h"
#include "main/items/frmDrawAddedZumenType.h"
#include "main/items/DrawCoordinateDialogs.h"
#include "main/items/frmDrawLayers.h"
#include "main/items/frmDrawTargetKoshus.h"

#include <memory>

namespace DvD20::DrawDialogs {

bool Run(qint32 editKind, QWidget* owner, QString& value, qint32 drawingId) {
    const quint32 kind = static_cast<quint32>(editKind);
    if (kind == 0x80000007u) {
        auto dialog = std::make_unique<frmDrawTargetKoshus>(owner);
        dialog->SetFolderType(0);
        dialog->SetKoshuNumber(value);
        ItemHost::RunDialog(dialog.get());
        if (!dialog->Edit())
            return false;
        value = dialog->KoshuNumber();
        return true;
    }
    if (kind == 0x80000008u) {
        auto dialog = std::make_unique<frmDrawAddedZumenType>(owner);
        dialog->SetFolderType(0);
        const int tab = value.indexOf(QLatin1Char('\t'));
        if (!value.isEmpty()) {
            dialog->SetAddedZumenTypeMark(tab < 0 ? value : value.left(tab));
            if (tab >= 0)
                dialog->SetAddedZumenTypeSummary(value.mid(tab + 1));
        }
        ItemHost::RunDialog(dialog.get());
        if (!dialog->Edit())
            return false;
        value = dialog->AddedZumenTypeMark() + QLatin1Char('\t') + dialog->AddedZumenTypeSummary();
        return true;
    }
    std::unique_ptr<DrawListDialog> dialog;
    if (kind == 0x80000009u)
        dialog = std::make_unique<frmDrawCoordinateBLs>(owner);
    else if (kind == 0x8000000Au)
        dialog = std::make_unique<frmDrawCoordinateXYs>(owner);
    else if (kind == 0x8000000Bu)
        dialog = std::make_unique<frmDrawLayers>(owner);
    else
        return false;
    dialog->SetFolderType(0);
    dialog->SetLinkID(drawingId);
    ItemHost::RunDialog(dialog.get());
    return dialog->Edit();
}

}  // namespace DvD20::DrawDialogs
