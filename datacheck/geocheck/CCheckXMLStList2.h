#pragma once
// The soil-test result list STLIST.XML of edition 2.00: the frame of CCheckXMLStList with five
// title items and a test-information section of thirteen groups (location, sample state and the
// test families), some holding compounds of their own.
#include "datacheck/geocheck/CCheckXMLStList.h"

namespace DvDCD2 {

class CCheckXMLStList2 : public CCheckXMLStList {
public:
    CCheckXMLStList2();

    bool CheckXMLDocStListInfo(const DvXml::LegacyElement& element) override;

    // Whether a group is required at all, from the group values of the check settings.
    static bool IsAnyLocationInfoRequired();
    static bool IsAnyGeneralRequired();
    static bool IsAnyGrainSizeRequired();
    static bool IsAnyConsistencyRequired();
    static bool IsAnyClassificationRequired();
    static bool IsAnyConsolidationRequired();
    static bool IsAnyUnconfinedCompressionRequired();
    static bool IsAnyShearRequired();
    static bool IsAnyCompactionRequired();
    static bool IsAnyCBRRequired();
    static bool IsAnyConeIndexRequired();
    static bool IsAnyOtherRequired();

private:
    QStringList m_testInfoGroupNames;
    QList<QStringList> m_groupItemNames;  // by group, in group order (none for the sample state)
    QStringList m_longitudePartNames;
    QStringList m_latitudePartNames;
    QStringList m_localCoordItemNames;
    QStringList m_cbrTestItemNames;
    QStringList m_modifiedCbrItemNames;
};

}  // namespace DvDCD2
