#include "main/items/CodePickers.h"

#include "common/mdlAppCommon.h"
#include "main/items/CodeLevelPickers.h"
#include "main/items/CodeListPickers.h"
#include "main/items/ItemHost.h"
#include "main/items/SoilCodePickers.h"
#include "taskdb/mdlDBAccess.h"

#include <QHash>
#include <QPointer>

namespace DvD20::CodePickers {

PickerType PickerOfKind(int kind) {
    switch (kind) {
    case 12: return Harbor;
    case 14: return GKindCode;
    case 30: return AgeCode;
    case 22:
    case 23:
    case 24:
    case 25:
    case 26: return BrgGCode;
    case 81: return BrgT1Code;
    default: break;
    }
    QString table, caption;
    return frmSelectBrgData::KindTable(kind, table, caption) ? BrgData : NoPicker;
}

CodePicker* CreatePicker(PickerType type, QWidget* parent) {
    switch (type) {
    case BrgData: return new frmSelectBrgData(parent);
    case GKindCode: return new frmSelectGKindCode(parent);
    case AgeCode: return new frmSelectAgeCode(parent);
    case BrgGCode: return new frmSelectBrgGCode(parent);
    case BrgT1Code: return new frmSelectBrgT1Code(parent);
    case Harbor: return new frmSelectHarbor(parent);
    default: return nullptr;
    }
}

QString MasterPath() { return mdlDBAccess::GetBoringMasterPath(); }

bool OpenPicker(CodePicker* picker, int kind, const QString& masterPath, qint32 boringId) {
    if (!picker)
        return false;
    picker->SetDBDesign(mdlDBAccess::GetTaskDatabase());
    switch (PickerOfKind(kind)) {
    case BrgData:
        if (auto* p = qobject_cast<frmSelectBrgData*>(picker))
            return p->OpenDatabase(masterPath, kind);
        return false;
    case GKindCode:
        if (auto* p = qobject_cast<frmSelectGKindCode*>(picker))
            return p->OpenDatabase(masterPath);
        return false;
    case AgeCode:
        if (auto* p = qobject_cast<frmSelectAgeCode*>(picker))
            return p->OpenDatabase(masterPath);
        return false;
    case BrgGCode:
        if (auto* p = qobject_cast<frmSelectBrgGCode*>(picker))
            return p->OpenDatabase(masterPath, kind);
        return false;
    case BrgT1Code:
        if (auto* p = qobject_cast<frmSelectBrgT1Code*>(picker))
            return p->OpenDatabase(boringId);
        return false;
    case Harbor:
        if (auto* p = qobject_cast<frmSelectHarbor*>(picker))
            return p->OpenDatabase(masterPath);
        return false;
    default: return false;
    }
}

PickerType PickerOfName(const QString& name) {
    static const QHash<QString, PickerType> names{
        {QStringLiteral("frmSelectBrgData"), BrgData},     {QStringLiteral("frmSelectGKindCode"), GKindCode},
        {QStringLiteral("frmSelectAgeCode"), AgeCode},     {QStringLiteral("frmSelectBrgGCode"), BrgGCode},
        {QStringLiteral("frmSelectBrgT1Code"), BrgT1Code}, {QStringLiteral("frmSelectHarbor"), Harbor}};
    return names.value(name, NoPicker);
}

bool Pick(const QString& picker, QWidget* owner, const QString& listArgument, qint32 listKind, const QString& preset,
          bool* opened, QString* code, QString* name, QStringList* extra) {
    if (opened)
        *opened = true;
    if (extra)
        extra->clear();
    if (SoilCodePickers::IsSoilPicker(picker))
        return SoilCodePickers::Pick(picker, owner, listKind, code, name, extra);
    const PickerType type = PickerOfName(picker);
    if (type == NoPicker)
        return false;
    // Each picker is made once and kept between uses, as its results of the last use stay readable.
    static QHash<int, QPointer<CodePicker>> kept;
    QPointer<CodePicker>& dialog = kept[type];
    if (!dialog)
        dialog = CreatePicker(type, owner);
    const bool rockClass = type == BrgT1Code;
    const bool read =
        OpenPicker(dialog, listKind, rockClass ? MasterPath() : listArgument, rockClass ? listArgument.toInt() : 0);
    if (!read) {
        if (opened)
            *opened = false;
        return false;
    }
    dialog->SetSelectCode(preset);
    ItemHost::RunDialog(dialog);
    if (!dialog || !dialog->Selected())
        return false;
    if (code)
        *code = dialog->SelectCode();
    if (name)
        *name = dialog->SelectName();
    return true;
}

}  // namespace DvD20::CodePickers
