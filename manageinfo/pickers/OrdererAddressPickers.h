#pragma once
// The orderer picker (four levels of an orderer list, Order3.dat for the editors) and the address
// picker (prefectures and cities of Address.dat), as this library carries them. Both take a typed code
// the lists lack.
#include "manageinfo/pickers/CodePicker.h"

namespace DvMNINF2 {

class frmSelectOrder : public CodePicker {
    Q_OBJECT
public:
    static inline const QString kBlank = QStringLiteral("(空白)");
    explicit frmSelectOrder(QWidget* parent = nullptr);
    // The CORINS orderer code; the let selects the four levels from the first row that has it and
    // the name SelectOrder3 (which is set first).
    QString SelectCode() const { return m_code; }
    void SetSelectCode(const QString& code);
    // The TECRIS orderer code; the let selects the four levels from the first row that has it.
    QString SelectCodeGyomu() const { return m_codeGyomu; }
    void SetSelectCodeGyomu(const QString& code);
    QString SelectOrder() const { return m_order; }
    void SetSelectOrder(const QString& text) { m_order = text; }
    // Levels 0 to 3.
    QString SelectOrderN(int n) const { return m_orders[n]; }
    void SetSelectOrderN(int n, const QString& text) { m_orders[n] = text; }
    QString SelectOrderName() const { return m_orderName; }
    void SetSelectOrderName(const QString& text) { m_orderName = text; }

protected:
    QString TypedFormatMessage(const QString& text) const override;
    bool SelectListed(const QString& text) override;
    void TakeTyped(const QString& text) override;
    QString ItemText(int level, const QString& code, const QVariant& name) const override;
    QString IncompleteMessage() const override;
    bool TakeResults() override;
    void ClearResults() override;

private:
    // Selects the four levels of the first row the query gives; false when the lists lack a level.
    bool SelectFromRow(const QString& sql, const dao::Params& params);
    QString m_code, m_codeGyomu, m_order, m_orderName;
    QString m_orders[4];
    // Whether a typed code is looked up as the code the editor preset last: the construction editor's
    // CORINS code, else the work editor's TECRIS code.
    bool m_typedCorins = false;
};

class frmSelectAddress : public CodePicker {
    Q_OBJECT
public:
    explicit frmSelectAddress(QWidget* parent = nullptr);
    // The address code (or the codes of a regional area, comma-separated); the let selects the
    // prefecture from its first two characters and, from four characters on, the city.
    QString SelectCode() const { return m_code; }
    void SetSelectCode(const QString& code);
    QString SelectName() const { return m_name; }
    void SetSelectName(const QString& name) { m_name = name; }

protected:
    QString TypedFormatMessage(const QString& text) const override;
    bool SelectListed(const QString& code) override;
    void TakeTyped(const QString& text) override;
    // A prefecture without municipalities in the list is a complete choice.
    bool CompleteWithoutChildren(int level) const override { return level == 1; }
    QString ItemText(int level, const QString& code, const QVariant& name) const override;
    QString IncompleteMessage() const override;
    bool TakeResults() override;
    void ClearResults() override { m_code.clear(), m_name.clear(); }

private:
    QString AreaCodes(const QString& city);
    QString m_code, m_name;
};

}  // namespace DvMNINF2
