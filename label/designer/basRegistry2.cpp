#include "label/designer/basRegistry2.h"

#include "common/basRegCtrl2.h"
#include "label/designer/DesignerState.h"

namespace DvLBL2::basRegistry2 {

QString LabelEditorKey() { return basRegCtrl2::kAppKey + QStringLiteral("\\LabelEditor"); }

namespace {

const QString kSection = QStringLiteral("Options");

void Read(const QString& name, const QString& defaultText, float& option) {
    bool ok = false;
    const float value =
        basRegCtrl2::GetRegSetting(LabelEditorKey(), kSection, name, defaultText).toString().toFloat(&ok);
    if (ok)
        option = value;
}

void Write(const QString& name, float value) {
    basRegCtrl2::SaveRegSetting(LabelEditorKey(), kSection, name, QString::number(static_cast<double>(value), 'g', 7));
}

}  // namespace

void GetRegPalam() {
    Read(QStringLiteral("KeyMvNoShift"), QStringLiteral("283.5"), DesignerState::KeyMvNoShift);
    Read(QStringLiteral("KeyMvShift"), QStringLiteral("5.67"), DesignerState::KeyMvShift);
    Read(QStringLiteral("KeyMvCtrl"), QStringLiteral("5.67"), DesignerState::KeyMvCtrl);
}

void SetRegPalam() {
    Write(QStringLiteral("KeyMvNoShift"), DesignerState::KeyMvNoShift);
    Write(QStringLiteral("KeyMvShift"), DesignerState::KeyMvShift);
    Write(QStringLiteral("KeyMvCtrl"), DesignerState::KeyMvCtrl);
}

}  // namespace DvLBL2::basRegistry2
