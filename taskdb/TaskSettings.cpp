/*
 * Turns the settings records into bytes and back, and brings edition codes into their lists. Pack
 * and Unpack carry the records, so the field order in each ToBytes must match its reader and the
 * data already stored: a swapped or inserted field would make existing tasks read wrong values.
 * Normalized works on the decoded codes alone and touches no bytes.
 */
#include "taskdb/TaskSettings.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace DvD20::TaskSettingsBytes {
namespace {

QByteArray Pack(std::initializer_list<qint32> values) {
    QByteArray bytes;
    for (qint32 value : values) {
        char buffer[4];
        qToLittleEndian<qint32>(value, buffer);
        bytes.append(buffer, 4);
    }
    return bytes;
}

// Reads n values from bytes; missing bytes read as 0, bytes beyond the record are ignored.
void Unpack(const QByteArray& bytes, qint32* values, int n) {
    // Room for eight values of 4 bytes, the largest record; n must not go above 8.
    char buffer[32] = {};
    // With n = 2, a 5-byte record fills the first value and the low byte of the second; the zeroed
    // buffer supplies the rest.
    std::memcpy(buffer, bytes.constData(), std::min<qsizetype>(bytes.size(), n * 4));
    for (int i = 0; i < n; ++i)
        values[i] = qFromLittleEndian<qint32>(buffer + i * 4);
}

}  // namespace

QByteArray ToBytes(const TaskOptions& r) { return Pack({r.AutoConvertCurrentOff, r.BackupCurrentOff}); }

QByteArray ToBytes(const AppliedStandards& r) {
    return Pack({r.IndexC, r.IndexD, r.Photo, r.Drawing, r.DrawingS, r.DrawingF, r.Survey, r.Boring});
}

QByteArray ToBytes(const WorkSettings& r) { return Pack({r.Value1, r.Value2}); }

TaskOptions ToTaskOptions(const QByteArray& bytes) {
    qint32 v[2];
    Unpack(bytes, v, 2);
    return TaskOptions{v[0], v[1]};
}

AppliedStandards ToAppliedStandards(const QByteArray& bytes) {
    qint32 v[8];
    Unpack(bytes, v, 8);
    return AppliedStandards{v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]};
}

WorkSettings ToWorkSettings(const QByteArray& bytes) {
    qint32 v[2];
    Unpack(bytes, v, 2);
    return WorkSettings{v[0], v[1]};
}

}  // namespace DvD20::TaskSettingsBytes

namespace DvD20::StandardCode {

AppliedStandards Normalized(AppliedStandards a) {
    auto in = [](qint32 value, std::initializer_list<qint32> codes) {
        return std::find(codes.begin(), codes.end(), value) != codes.end();
    };
    // IndexD is settled first because Drawing, Photo and Survey take their replacement from it:
    // codes that are all 0 become IndexDesign2004, DrawingDesign2004, Photo2006, Survey2006 and
    // Boring2003.
    if (!in(a.IndexD, {IndexDesign2001, IndexTelecom2003, IndexDesign2004, IndexTelecom2004}))
        a.IndexD = IndexDesign2004;
    if (!in(a.Drawing, {DrawingDesign2003, DrawingTelecom2003, DrawingDesign2004, DrawingTelecom2004}))
        a.Drawing = a.IndexD == IndexDesign2001    ? DrawingDesign2003
                    : a.IndexD == IndexTelecom2003 ? DrawingTelecom2003
                    : a.IndexD == IndexTelecom2004 ? DrawingTelecom2004
                                                   : DrawingDesign2004;
    const bool older = IsIndexBefore2004(a.IndexD);
    if (!in(a.Photo, {Photo2002, Photo2004, Photo2006}))
        a.Photo = older ? Photo2002 : Photo2006;
    if (!in(a.Survey, {Survey2003, Survey2004, Survey2006}))
        a.Survey = older ? Survey2003 : Survey2006;
    if (!in(a.Boring, {Boring2002, Boring2003}))
        a.Boring = Boring2003;
    return a;
}

}  // namespace DvD20::StandardCode
