#pragma once
// The pickers of the TECRIS and CORINS code lists: work field (four levels of Tecris.dat), route
// (three levels of Tecris.dat), work kind with its method (two levels of Corins.dat) and keyword (two
// levels of Tecris.dat). Items show "code: name" and carry the code's number. Each takes a typed code
// (a keyword or work kind by its text) the lists lack.
#include "manageinfo/pickers/CodePicker.h"

namespace DvMNINF2 {

class frmSelectBunya : public CodePicker {
    Q_OBJECT
public:
    explicit frmSelectBunya(QWidget* parent = nullptr);
    QString SelectCode() const { return m_code; }
    // Selects the four levels from the code's parts (characters 1-2, 3, 4-6, 7).
    void SetSelectCode(const QString& code);
    QString SelectBunya() const { return m_name; }
    void SetSelectBunya(const QString& name) { m_name = name; }

protected:
    QString TypedFormatMessage(const QString& text) const override;
    bool SelectListed(const QString& text) override;
    void TakeTyped(const QString& text) override;
    QString IncompleteMessage() const override;
    bool TakeResults() override;
    void ClearResults() override { m_code.clear(), m_name.clear(); }

private:
    QString m_code, m_name;
};

class frmSelectRosen : public CodePicker {
    Q_OBJECT
public:
    explicit frmSelectRosen(QWidget* parent = nullptr);
    QString SelectRosenCode() const { return m_code; }
    // Selects the three levels from the code's parts (characters 1, 2, 3-5).
    void SetSelectRosenCode(const QString& code);
    QString SelectRosen() const { return m_name; }
    void SetSelectRosen(const QString& name) { m_name = name; }

protected:
    QString TypedFormatMessage(const QString& text) const override;
    bool SelectListed(const QString& text) override;
    void TakeTyped(const QString& text) override;
    QString IncompleteMessage() const override;
    bool TakeResults() override;
    void ClearResults() override { m_code.clear(), m_name.clear(); }

private:
    QString m_code, m_name;
};

class frmSelectKosyu : public CodePicker {
    Q_OBJECT
public:
    explicit frmSelectKosyu(QWidget* parent = nullptr);
    QString SelectKosyu1() const { return m_kosyu1; }
    // Selects the first work kind of exactly that name.
    void SetSelectKosyu1(const QString& name);
    QString SelectKosyu2() const { return m_kosyu2; }
    void SetSelectKosyu2(const QString& name);

protected:
    QString TypedFormatMessage(const QString& text) const override;
    bool SelectListed(const QString& text) override;
    void TakeTyped(const QString& text) override;
    QString IncompleteMessage() const override;
    bool TakeResults() override;
    void ClearResults() override { m_kosyu1.clear(), m_kosyu2.clear(); }

private:
    QString m_kosyu1, m_kosyu2;
};

class frmSelectKeyword : public CodePicker {
    Q_OBJECT
public:
    explicit frmSelectKeyword(QWidget* parent = nullptr);
    QString SelectKeywordCode() const { return m_code; }
    // Both lets store the value and look the keyword up group by group.
    void SetSelectKeywordCode(const QString& code);
    QString SelectKeyword() const { return m_keyword; }
    void SetSelectKeyword(const QString& keyword);

protected:
    QString TypedFormatMessage(const QString& text) const override;
    bool SelectListed(const QString& text) override;
    void TakeTyped(const QString& text) override;
    QString IncompleteMessage() const override;
    bool TakeResults() override;
    void ClearResults() override { m_code.clear(), m_keyword.clear(); }

private:
    void SearchKeyword();
    QString m_code, m_keyword;
};

}  // namespace DvMNINF2
