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
