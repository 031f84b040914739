#include "datacheck/doccheck/DocumentCheckers.h"

#include "common/SxfLayerCheck.h"
#include "datacheck/doccheck/CCheckXMLDRAWING_02.h"
#include "datacheck/doccheck/CCheckXMLDRAWING_03.h"
#include "datacheck/doccheck/CCheckXMLINDEXD_02.h"
#include "datacheck/doccheck/CCheckXMLINDEXD_03.h"
#include "datacheck/doccheck/CCheckXMLPhoto2.h"
#include "datacheck/doccheck/CCheckXMLPhoto3.h"
#include "datacheck/doccheck/CCheckXMLREPORT_02.h"
#include "datacheck/doccheck/CCheckXMLREPORT_03.h"
#include "datacheck/doccheck/CCheckXMLSURVEY_01.h"
#include "datacheck/doccheck/CCheckXMLSURVEY_02.h"
#include "datacheck/doccheck/CCheckXMLSURV_01.h"
#include "datacheck/doccheck/CCheckXMLSURV_02.h"
#include "datacheck/engine/CCheckFile.h"
#include "datacheck/engine/CheckerFactory.h"

namespace DvDCD2 {

namespace {

// The SXF layer checkers of the shared library, reporting the characters documents may not hold.
class SxfChecker : public ISxfLayerChecker {
public:
    explicit SxfChecker(SxfLayerCheck::Family family) : m_check(family) {
        m_check.SetForbiddenCharacter(&CCheckFile::IsForbiddenInDocument);
    }
    void ClearLayer() override { m_check.ClearLayer(); }
    void AddLayer(const QString& layerName) override { m_check.AddLayer(layerName); }
    qint32 CheckFile(const QString& path) override { return m_check.CheckFile(path); }
    QString ErrLayer() const override { return m_check.ErrLayer(); }
    QString DisscussLayer() const override { return m_check.DisscussLayer(); }
    QString ErrString() const override { return m_check.ErrString(); }

private:
    SxfLayerCheck m_check;
};

template <class C>
void Dom(const char* name) {
    CheckerFactory::RegisterDom(QString::fromLatin1(name), [] { return std::make_unique<C>(); });
}

template <class C>
void Photo(const char* name) {
    CheckerFactory::RegisterPhoto(QString::fromLatin1(name), [] { return std::make_unique<C>(); });
}

}  // namespace

void RegisterDocumentCheckers() {
    Dom<CCheckXMLINDEXD_02>("CCheckXMLINDEXD_02");
    Dom<CCheckXMLINDEXD_03>("CCheckXMLINDEXD_03");
    Dom<CCheckXMLREPORT_02>("CCheckXMLREPORT_02");
    Dom<CCheckXMLREPORT_03>("CCheckXMLREPORT_03");
    Dom<CCheckXMLDRAWING_02>("CCheckXMLDRAWING_02");
    Dom<CCheckXMLDRAWING_03>("CCheckXMLDRAWING_03");
    Dom<CCheckXMLSURVEY_01>("CCheckXMLSURVEY_01");
    Dom<CCheckXMLSURVEY_02>("CCheckXMLSURVEY_02");
    Dom<CCheckXMLSURV_01>("CCheckXMLSURV_01");
    Dom<CCheckXMLSURV_02>("CCheckXMLSURV_02");
    Photo<CCheckXMLPhoto2>("CCheckXMLPhoto2");
    Photo<CCheckXMLPhoto3>("CCheckXMLPhoto3");
    CheckerFactory::RegisterSxf(QStringLiteral("ZURUDAdo.CheckMain"),
                                [] { return std::make_unique<SxfChecker>(SxfLayerCheck::Family::Civil); });
    CheckerFactory::RegisterSxf(QStringLiteral("DIVOROVA.CheckMain"),
                                [] { return std::make_unique<SxfChecker>(SxfLayerCheck::Family::Telecommunications); });
}

}  // namespace DvDCD2
