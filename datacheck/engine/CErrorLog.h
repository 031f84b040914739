#pragma once
// One finding of the data check. ErrType kTextFinding marks a free-text finding (ErrCustomMessage);
// any other value is a character-rule finding whose text is ErrMessage.
#include <QString>

namespace DvDCD2 {

// The ErrType of a finding told by its own text (ErrCustomMessage): a missing, repeated or undefined
// element, a wrong value, a file that is missing or does not open or parse, and the messages of an
// export or import run. Findings files and saved reports carry the number, so it never changes.
constexpr qint32 kTextFinding = 99;

class CErrorLog {
public:
    qint32 ErrTagID() const { return m_errTagID; }
    void SetErrTagID(qint32 v) { m_errTagID = v; }
    qint32 ErrSubTagID() const { return m_errSubTagID; }
    void SetErrSubTagID(qint32 v) { m_errSubTagID = v; }
    qint32 ErrInfoID() const { return m_errInfoID; }
    void SetErrInfoID(qint32 v) { m_errInfoID = v; }
    qint32 ErrType() const { return m_errType; }
    void SetErrType(qint32 v) { m_errType = v; }
    QString ErrCustomMessage() const { return m_errCustomMessage; }
    void SetErrCustomMessage(const QString& v) { m_errCustomMessage = v; }
    QString ErrMessage() const { return m_errMessage; }
    void SetErrMessage(const QString& v) { m_errMessage = v; }
    QString ErrKubun1() const { return m_errKubun1; }
    void SetErrKubun1(const QString& v) { m_errKubun1 = v; }
    QString ErrKubun2() const { return m_errKubun2; }
    void SetErrKubun2(const QString& v) { m_errKubun2 = v; }
    QString ErrKubun3() const { return m_errKubun3; }
    void SetErrKubun3(const QString& v) { m_errKubun3 = v; }
    QString ErrKubun4() const { return m_errKubun4; }
    void SetErrKubun4(const QString& v) { m_errKubun4 = v; }

    // The text the report shows: the free text of a text finding, else the rule's message.
    QString ShownMessage() const { return m_errType == kTextFinding ? m_errCustomMessage : m_errMessage; }

private:
    qint32 m_errTagID = 0;
    qint32 m_errSubTagID = 0;
    qint32 m_errInfoID = 0;
    qint32 m_errType = 0;
    QString m_errCustomMessage;
    QString m_errMessage;
    QString m_errKubun1;
    QString m_errKubun2;
    QString m_errKubun3;
    QString m_errKubun4;
};

}  // namespace DvDCD2
