#pragma once
// The task's settings records, kept as raw bytes in tSYSOPTION.DataSource: consecutive signed
// 32-bit little-endian integers in the order of their fields, nothing else.
#include <QByteArray>
#include <QtGlobal>

namespace DvD20 {

// Kind 1 (8 bytes): the task's own switches of the options dialog.
struct TaskOptions {
    qint32 AutoConvertCurrentOff = 0;  // 1: no automatic character conversion for this task
    qint32 BackupCurrentOff = 0;       // 1: no automatic backup of this task
    bool operator==(const TaskOptions&) const = default;
};

// Kind 2 (32 bytes): which edition of each guideline the task follows. The order is also the order of
// the eight StandardType properties handed to the libraries.
struct AppliedStandards {
    qint32 IndexC = 0;
    qint32 IndexD = 0;
    qint32 Photo = 0;
    qint32 Drawing = 0;
    qint32 DrawingS = 0;
    qint32 DrawingF = 0;
    qint32 Survey = 0;
    qint32 Boring = 0;
    bool operator==(const AppliedStandards&) const = default;
};

// The editions the codes of AppliedStandards name: the guideline and the month it was issued, as the
// dialog of the applied standards lists them. A task's codes outside these are normalised when it
// is opened.
namespace StandardCode {
// IndexD, which the report follows: the design-services and the telecommunications guidelines.
constexpr qint32 IndexDesign2001 = 1;
constexpr qint32 IndexTelecom2003 = 2;
constexpr qint32 IndexDesign2004 = 4;
constexpr qint32 IndexTelecom2004 = 5;
// Drawing: the CAD drawing standard, for design services and for telecommunications.
constexpr qint32 DrawingDesign2003 = 2;
constexpr qint32 DrawingTelecom2003 = 3;
constexpr qint32 DrawingDesign2004 = 5;
constexpr qint32 DrawingTelecom2004 = 6;
// Photo: the digital photograph standard.
constexpr qint32 Photo2002 = 2;
constexpr qint32 Photo2004 = 5;
constexpr qint32 Photo2006 = 9;
// Survey: the survey results guideline (2006: its 2004 edition with the guide of September 2006).
constexpr qint32 Survey2003 = 1;
constexpr qint32 Survey2004 = 2;
constexpr qint32 Survey2006 = 3;
// Boring: the geology guideline.
constexpr qint32 Boring2002 = 1;
constexpr qint32 Boring2003 = 2;

// The index editions issued before June 2004 (2001 and 2003), and those of June 2004.
constexpr bool IsIndexBefore2004(qint32 indexD) { return indexD == IndexDesign2001 || indexD == IndexTelecom2003; }
constexpr bool IsIndex2004(qint32 indexD) { return indexD == IndexDesign2004 || indexD == IndexTelecom2004; }

// The codes as the open of the task leaves them: each code outside its list (0 for a task that holds
// no record yet) becomes the edition that goes with the task's index edition, the newest where the
// index edition says nothing.
AppliedStandards Normalized(AppliedStandards codes);
}  // namespace StandardCode

// Kind 3 (8 bytes): two values the program stores on request and never interprets.
struct WorkSettings {
    qint32 Value1 = 0;
    qint32 Value2 = 0;
    bool operator==(const WorkSettings&) const = default;
};

namespace TaskSettingsBytes {

// The record's bytes.
QByteArray ToBytes(const TaskOptions& record);
QByteArray ToBytes(const AppliedStandards& record);
QByteArray ToBytes(const WorkSettings& record);
// A zeroed record filled with the first min(bytes.size(), record size) bytes.
TaskOptions ToTaskOptions(const QByteArray& bytes);
AppliedStandards ToAppliedStandards(const QByteArray& bytes);
WorkSettings ToWorkSettings(const QByteArray& bytes);

}  // namespace TaskSettingsBytes

}  // namespace DvD20
