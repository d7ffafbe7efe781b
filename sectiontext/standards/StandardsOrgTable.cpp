/*
 * Holds the organisations with their prefix forms and looks codes up among them. A code is
 * unpacked into row, member and form numbers, and lookups by code answer null, empty or -1 when it
 * leads nowhere. Member and form have two bits each and cannot leave their arrays of four, so only
 * the row needs a range test. Positions in the table are part of every code and key: moving an
 * entry changes what existing codes mean as well as which form matches first.
 */
#include "sectiontext/standards/StandardsOrgTable.h"

namespace tamrin {

namespace {

using M = StandardsOrgMember;
// Fills unused member slots; its default class of -1 is what member() turns into null.
constexpr M none{};

// "\xB0" is the hard space, which some masters write inside a prefix.
constexpr std::array<StandardsOrgRow, StandardsOrgTable::kRowCount> kRows{{
    {1, {M{3, "CAN/CSA", {"CAN/CSA-", "CAN/CSA", "CAN\xB0/CSA-", "CAN\xB0/CSA"}},
         M{3, "CAN3/CSA", {"CAN3/CSA-", "CAN3/CSA"}},
         M{3, "CAN3", {"CAN3-", "CAN3"}},
         M{3, "CSA", {"CSA-", "CSA"}}}},
    {2, {M{3, "CAN/CGA", {"CAN/CGA-", "CAN/CGA"}}, M{1, "CGA", {"CGA"}}, M{1, "CAN1", {"CAN1-", "CAN1"}}, none}},
    {0, {M{1, "CAN2", {"CAN2-"}}, none, none, none}},
    {3, {M{1, "CAN/CGSB", {"CAN/CGSB-", "CAN/CGSB", "CAN/\xB0" "CGSB"}}, M{1, "CGSB", {"CGSB-", "CGSB"}}, none, none}},
    {4, {M{3, "CAN/ULC", {"CAN/ULC-", "CAN/ULC"}}, M{3, "CAN4", {"CAN4-", "CAN4"}}, none, none}},
    {5, {M{4, "ASTM", {"ASTM-", "ASTM"}}, none, none, none}},
    {7, {M{0, "AMMA", {"AMMA"}}, none, none, none}},
    {6, {M{1, "ANSI/ACI", {"ANSI/ACI"}}, M{1, "ANSI/AMCA", {"ANSI/AMCA-", "ANSI/AMCA"}},
         M{1, "ANSI/API", {"ANSI/API"}}, M{1, "ANSI/ARI", {"ANSI/ARI-", "ANSI/ARI"}}}},
    {6, {M{1, "ANSI/ASHRAE", {"ANSI/ASHRAE"}}, M{2, "ANSI/ASTM", {"ANSI/ASTM"}},
         M{3, "ANSI/ASME", {"ANSI/ASME-", "ANSI/ASME"}}, M{3, "ANSI/AWWA", {"ANSI/AWWA"}}}},
    {6, {M{3, "ANSI/AWS", {"ANSI/AWS-", "ANSI/AWS"}}, M{3, "ANSI/CAN/CSA", {"ANSI/CAN/CSA"}},
         M{3, "ANSI/CSA", {"ANSI/CSA"}}, M{0, "ANSI/IEEE", {"ANSI/IEEE"}}}},
    {6, {M{1, "ANSI/ISAS", {"ANSI/ISAS"}}, M{2, "ANSI/NAAMM", {"ANSI/NAAMM"}},
         M{1, "ANSI/NEMA", {"ANSI/NEMA MG", "ANSI/NEMAMG"}}, M{1, "ANSI/NFPA", {"ANSI/NFPA-", "ANSI/NFPA"}}}},
    {6, {M{1, "ANSI/MSS", {"ANSI/MSS SP-"}}, M{1, "ANSI/UL", {"ANSI/UL"}}, M{2, "ANSI", {"ANSI"}},
         M{2, "ANSI/ANSI", {"ANSI/ANSI"}}}},
    {9, {M{3, "AASHTO", {"AASHTO"}}, M{1, "ASHRAE", {"ASHRAE"}}, M{1, "CISC/CPMA", {"CISC/CPMA"}}, M{1, "CSSBI", {"CSSBI"}}}},
    {9, {M{1, "EEMAC", {"EEMAC"}}, M{1, "NAAMM", {"NAAMM AMP", "NAAMM"}}, M{1, "ACI", {"ACI-", "ACI"}},
         M{1, "AITC", {"AITC-", "AITC"}}}},
    {9, {M{1, "AMCA", {"AMCA-", "AMCA"}}, M{3, "ASME", {"ASME"}}, M{3, "AWPA", {"AWPA"}}, M{1, "AWSA", {"AWSA"}}}},
    {9, {M{3, "AWWA", {"AWWA"}}, M{1, "IEEE", {"IEEE"}}, M{1, "EIMA", {"EIMA"}}, M{2, "NEMA", {"NEMA"}}}},
    {9, {M{1, "NFPA", {"NFPA"}}, M{1, "SSPC", {"SSPC-SP-", "SSPC-SP", "SSPC-Vis", "SSPC"}}, M{1, "API", {"API RP", "API"}},
         M{1, "ARI", {"ARI"}}}},
    {9, {M{3, "AWS", {"AWS"}}, M{1, "MSS", {"MSS-SP", "MSS SP", "MSS-SP-", "MSS SP-"}}, M{1, "MTL", {"MTL"}}, none}},
    {4, {M{3, "ULC", {"ULC/ORD", "ULC-", "ULC"}}, none, none, none}},
    {9, {M{1, "AA", {"AA"}}, M{1, "UL", {"UL"}}, none, none}},
    {0, {M{3, "OTHR", {"OTHR"}}, M{1, "", {}}, none, none}},
}};

} // namespace

const StandardsOrgRow& StandardsOrgTable::row(int index)
{
    // The index is not tested here, unlike in the lookups by code.
    return kRows[static_cast<std::size_t>(index)];
}

const StandardsOrgMember* StandardsOrgTable::member(StandardOrgCode code)
{
    // Six bits can hold rows up to 63, but the table ends at 20. The unknown code 255 unpacks to
    // row 63 and is turned away here.
    if (code.row() >= kRowCount) return nullptr;
    const StandardsOrgMember& m = kRows[static_cast<std::size_t>(code.row())].members[static_cast<std::size_t>(code.member())];
    return m.orgClass < 0 ? nullptr : &m;
}

std::string_view StandardsOrgTable::prefixForm(StandardOrgCode code)
{
    const StandardsOrgMember* m = member(code);
    if (!m) return {};
    // A form after an empty one is not part of the list.
    for (int i = 0; i < code.form(); ++i)
        if (m->forms[static_cast<std::size_t>(i)].empty()) return {};
    // This slot may be empty itself: "CSA" has two forms, so form 2 gives an empty view here and
    // form 3 is stopped by the loop.
    return m->forms[static_cast<std::size_t>(code.form())];
}

int StandardsOrgTable::kind(StandardOrgCode code)
{
    // Looks only at the row, so a code for an empty member slot in a real row still gets that
    // row's kind.
    return code.row() < kRowCount ? kRows[static_cast<std::size_t>(code.row())].kind : -1;
}

std::string standardOrgKey(StandardOrgCode code)
{
    // The form bits are left out, so all forms of one member share a key. Row 0, member 3 ("CSA")
    // has the low byte 3 * 64 = 192 and the key "192"; row 5, member 0 gives "005".
    const int v = code.lowByte();
    std::string key(3, '0');
    key[0] = static_cast<char>('0' + v / 100);
    key[1] = static_cast<char>('0' + v / 10 % 10);
    key[2] = static_cast<char>('0' + v % 10);
    return key;
}

} // namespace tamrin
