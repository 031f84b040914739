#include "main/items/PopupEditors.h"

#include "main/items/frmDrawFileName.h"
#include "main/items/frmInputCalender.h"
#include "main/items/frmInputCoordinate.h"
#include "main/items/frmInputDecimal.h"
#include "main/items/frmInputFolderName.h"
#include "main/items/frmInputInteger.h"
#include "main/items/frmInputSokuten.h"
#include "main/items/frmInputTime.h"

#include <QDate>

namespace DvD20::PopupEditors {

using PopupCells::Editor;

QWidget* Create(Editor editor, QWidget* owner) {
    switch (editor) {
    case Editor::Calendar: return new frmInputCalender(owner);
    case Editor::Time: return new frmInputTime(owner);
    case Editor::Integer: return new frmInputInteger(owner);
    case Editor::Decimal: return new frmInputDecimal(owner);
    case Editor::DecimalNP: return new frmInputDecimalNP(owner);
    case Editor::Sokuten: return new frmInputSokuten(owner);
    case Editor::Coordinate: return new frmInputCoordinate(owner);
    case Editor::Coordinate2: return new frmInputCoordinate2(owner);
    case Editor::FolderName: return new frmInputFolderName(owner);
    case Editor::FileName: return new frmDrawFileName(owner);
    case Editor::None: break;
    }
    return nullptr;
}

void Apply(QWidget* editor, const PopupCells::Inputs& inputs) {
    if (auto* calendar = qobject_cast<frmInputCalender*>(editor)) {
        for (const auto& [name, value] : inputs)
            if (name == QLatin1String("Value"))
                calendar->SetValue(QDate::fromString(value, QStringLiteral("yyyy-MM-dd")));
        return;
    }
    if (auto* fileName = qobject_cast<frmDrawFileName*>(editor)) {
        for (const auto& [name, value] : inputs)
            fileName->SetInput(name, value);
        return;
    }
    if (auto* popup = qobject_cast<InputPopup*>(editor)) {
        for (const auto& [name, value] : inputs)
            popup->SetInput(name, value);
        popup->Resize();
    }
}

QString Read(QWidget* editor, const QString& name) {
    if (auto* calendar = qobject_cast<frmInputCalender*>(editor))
        return name == QLatin1String("Value") ? calendar->Value().toString(QStringLiteral("yyyy-MM-dd")) : QString();
    if (auto* fileName = qobject_cast<frmDrawFileName*>(editor))
        return fileName->Input(name);
    if (auto* popup = qobject_cast<InputPopup*>(editor))
        return popup->Input(name);
    return QString();
}

}  // namespace DvD20::PopupEditors
