/*
 * Builds a whole SGML master as one string in memory. A Writer appends front matter, then
 * divisions with their sections, then back matter to a single buffer, taking its wording from
 * fixed tables. Choices come from one generator started from the caller's seed, so the sequence of
 * draws is part of the result: adding, dropping or moving a draw changes the text after it. Each
 * division records its number before its sections are written, because cross-references inside
 * them pick from the numbers recorded so far.
 */
#include "master/testing/GeneratedMaster.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <random>
#include <string_view>
#include <vector>

namespace tamrin::testing {

namespace {

// Both views hold ready SGML, with accents as entities, and are written without escaping, so a
// bare & or < in an entry would be read as markup. wording() also takes a pair of this type, but
// there it is two joining phrases in the same language.
struct Bilingual {
    std::string_view eng;
    std::string_view fr;
};

// The table's size is the divisor of a draw, so adding or removing an entry gives the same seed
// different sentences.
constexpr std::array<Bilingual, 12> kSentences{{
    {"Provide materials as specified, including all accessories required for a complete installation, and "
     "coordinate with other trades.",
     "Fournir les mat&eacute;riaux prescrits, y compris les accessoires n&eacute;cessaires &agrave; une "
     "installation compl&egrave;te, et coordonner les travaux avec ceux des autres corps de m&eacute;tier."},
    {"Submit product data sheets and installation instructions.",
     "Soumettre les fiches techniques et les instructions d'installation du fabricant."},
    {"Deliver, store and handle materials in accordance with the manufacturer's written instructions.",
     "Transporter, entreposer et manutentionner le mat&eacute;riel conform&eacute;ment aux instructions "
     "&eacute;crites du fabricant."},
    {"Maintain ambient temperature at not less than 10&deg;C for 48 h before, during and after installation.",
     "Maintenir la temp&eacute;rature ambiante &agrave; au moins 10&deg;C pendant les 48 h qui pr&eacute;c&egrave;dent, "
     "pendant et apr&egrave;s l'installation."},
    {"Clean surfaces thoroughly.", "Nettoyer les surfaces &agrave; fond."},
    {"Protect adjacent surfaces and finished work from damage.",
     "Prot&eacute;ger les surfaces adjacentes et les ouvrages finis contre les dommages."},
    {"Repair or replace defective work to the satisfaction of the Consultant, at no additional cost.",
     "R&eacute;parer ou remplacer les ouvrages d&eacute;fectueux &agrave; la satisfaction de l'Ing&eacute;nieur, "
     "sans frais suppl&eacute;mentaires."},
    {"Install units plumb, level and true, with joints of uniform width.",
     "Installer les &eacute;l&eacute;ments d'aplomb, de niveau et d'alignement, avec des joints de largeur uniforme."},
    {"Separate and recycle waste materials in accordance with the waste management plan.",
     "Trier et recycler les d&eacute;chets conform&eacute;ment au plan de gestion des d&eacute;chets."},
    {"Obtain the Consultant's approval of samples before starting work.",
     "Obtenir l'approbation des &eacute;chantillons par l'Ing&eacute;nieur avant de commencer les travaux."},
    {"Fasteners: galvanized steel, sized to suit.",
     "Fixations&nbsp;: en acier galvanis&eacute;, de dimensions appropri&eacute;es."},
    {"Verify that substrates are dry, sound and free of contaminants that could impair adhesion.",
     "V&eacute;rifier que les subjectiles sont secs, sains et exempts de contaminants susceptibles de nuire "
     "&agrave; l'adh&eacute;rence."},
}};

// Entry 1 must stay the title for reference standards: article() takes it by index to head the
// article that holds the reference list.
constexpr std::array<Bilingual, 10> kArticleTitles{{
    {"Related Requirements", "Exigences connexes"},
    {"Reference Standards", "R&eacute;f&eacute;rences"},
    {"Action and Informational Submittals", "Documents et &eacute;chantillons &agrave; soumettre pour approbation/information"},
    {"Quality Assurance", "Assurance de la qualit&eacute;"},
    {"Delivery, Storage and Handling", "Transport, entreposage et manutention"},
    {"Materials", "Mat&eacute;riaux/mat&eacute;riel"},
    {"Accessories", "Accessoires"},
    {"Examination", "V&eacute;rification des conditions"},
    {"Installation", "Installation"},
    {"Cleaning", "Nettoyage"},
}};

constexpr std::array<Bilingual, 8> kSectionTitles{{
    {"Concrete Forming and Accessories", "Coffrages et accessoires pour b&eacute;ton"},
    {"Cast-in-Place Concrete", "B&eacute;ton coul&eacute; en place"},
    {"Structural Steel for Buildings", "Charpentes m&eacute;talliques pour b&acirc;timents"},
    {"Thermal Insulation", "Isolants thermiques"},
    {"Hollow Metal Doors and Frames", "Portes et cadres en acier"},
    {"Gypsum Board Assemblies", "Ouvrages en plaques de pl&acirc;tre"},
    {"Resilient Tile Flooring", "Rev&ecirc;tements de sol en carreaux souples"},
    {"Interior Painting", "Peinturage int&eacute;rieur"},
}};

// Taken in turn rather than drawn: the seventh division has the first title again.
constexpr std::array<Bilingual, 6> kDivisionTitles{{
    {"General Requirements", "Exigences g&eacute;n&eacute;rales"},
    {"Concrete", "B&eacute;ton"},
    {"Metals", "M&eacute;taux"},
    {"Openings", "Ouvertures"},
    {"Finishes", "Finitions"},
    {"Electrical", "&Eacute;lectricit&eacute;"},
}};

// The organisation is written both as the IDREF of a standard reference and as a heading in the
// reference list; the designation is the text shown. The title has no French, so referenceList()
// writes it in both languages.
struct Standard {
    std::string_view organisation;
    std::string_view designation;
    std::string_view title;
};

constexpr std::array<Standard, 6> kStandards{{
    {"CSA", "CSA A23.1-09", "Concrete Materials and Methods of Concrete Construction"},
    {"ASTM", "ASTM A653/A653M-09", "Standard Specification for Steel Sheet, Zinc-Coated (Galvanized) by the Hot-Dip "
                                   "Process"},
    {"CAN/CGSB", "CAN/CGSB-1.181-99", "Ready-Mixed Organic Zinc-Rich Coating"},
    {"CAN/ULC", "CAN/ULC-S102-07", "Standard Method of Test for Surface Burning Characteristics"},
    {"ASTM", "ASTM C1396/C1396M-09a", "Standard Specification for Gypsum Board"},
    {"CSA", "CSA G40.20/G40.21-04", "General Requirements for Rolled or Welded Structural Quality Steel"},
}};

// Definition-list terms, some longer than the label column.
constexpr std::array<Bilingual, 5> kTerms{{
    {"Consultant", "Ing&eacute;nieur"},
    {"Authority having jurisdiction over fire protection and life safety systems of the building",
     "Autorit&eacute; comp&eacute;tente en mati&egrave;re de protection contre l'incendie et de s&eacute;curit&eacute; "
     "des personnes"},
    {"VOC", "COV"},
    {"Substantial-performance-of-the-work-certificate-issued-by-the-Consultant-for-the-Owner",
     "Certificat-d'ach&egrave;vement-substantiel-des-travaux-d&eacute;livr&eacute;-par-l'Ing&eacute;nieur"},
    {"Low-emitting materials", "Mat&eacute;riaux &agrave; faibles &eacute;missions"},
}};

// One Writer makes one master: master() moves the buffer out and leaves the division list filled.
class Writer {
public:
    Writer(const GeneratedMasterOptions& o) : o_(o), random_(o.seed) {}

    std::string master()
    {
        out_ = "<!DOCTYPE rix SYSTEM \"rix.dtd\">\n";
        frontMatter();
        // A negative count is treated as zero, giving front and back matter with no divisions
        // between. The division size below is raised when needed: 4800 sections at 40 each would
        // take 120 divisions, so (4800 + 47) / 48 = 100 go into each of 48.
        const int sections = std::max(0, o_.sections);
        // At most 48 divisions, each numbering its sections from 10 00 up.
        const int perDivision = std::max({1, o_.sectionsPerDivision, (sections + 47) / 48});
        // With 100 sections at 40 a division, first takes 0, 40 and 80, and the last division
        // holds the remaining 20.
        for (int first = 0, d = 0; first < sections; first += perDivision, ++d) {
            // Odd numbers come first, then even ones, without a repeat over 48 divisions: d = 0, 1
            // and 23 give 1, 3 and 47, then d = 24 and 47 give 2 and 48.
            const int division = 1 + d * 2 % 48 + (d * 2 >= 48 ? 1 : 0);
            // This and the next line must come before section(), whose references draw from both
            // members.
            divisions_.push_back(division);
            perDivision_ = perDivision;
            divisionStart(division, d);
            for (int k = 0; k < std::min(perDivision, sections - first); ++k) section(division, k);
            out_ += "</div>\n";
        }
        backMatter();
        // out_ is a member, so a plain return would copy the whole text; the move hands it over.
        return std::move(out_);
    }

private:
    // The remainder of a raw mt19937 value is the same with every standard library, which
    // std::uniform_int_distribution does not promise. An n of 0 returns 0 without a draw and
    // without dividing by zero.
    unsigned pick(unsigned n) { return n == 0 ? 0 : static_cast<unsigned>(random_() % n); }
    // pick(100) gives 0 to 99, so 30 is true for 0 to 29. A draw is used up whatever the outcome.
    bool chance(unsigned percent) { return pick(100) < percent; }

    template <class T, std::size_t N>
    const T& any(const std::array<T, N>& a)
    {
        return a[pick(N)];
    }

    void bilingual(std::string_view eng, std::string_view fr)
    {
        out_ += "<eng>";
        out_ += eng;
        out_ += "</eng><fr>";
        out_ += fr;
        out_ += "</fr>";
    }

    void titled(std::string_view element, const Bilingual& b)
    {
        out_ += "<" + std::string(element) + ">";
        bilingual(b.eng, b.fr);
        out_ += "</" + std::string(element) + ">";
    }

    // k counts sections within a division and becomes the last two pairs: division 3 with k = 13
    // gives 03 11 30. The blank goes between the pairs, empty for IDs and &nbsp; for shown
    // numbers. The middle pair stays at two digits up to k = 899.
    static std::string number(int division, int k, std::string_view blank)
    {
        char buf[64];
        // A string_view carries a length and promises no terminator, so %.*s is told exactly how
        // many characters to print.
        std::snprintf(buf, sizeof buf, "%02d%.*s%02d%.*s%02d", division, static_cast<int>(blank.size()), blank.data(),
                      10 + k / 10, static_cast<int>(blank.size()), blank.data(), k % 10 * 10);
        return buf;
    }

    void frontMatter()
    {
        // Nothing here is drawn, so the front matter is the same for each seed. effdt, ContactI,
        // newsltr and LoR are written as start tags without end tags.
        out_ += "<front>\n<pubttl>";
        bilingual("National Master Specification", "Devis directeur national");
        out_ += "</pubttl>\n<effdt DATE=\"2010-06-30\">\n<copyrt>";
        bilingual("Copyright &copy; 2010. All rights reserved.", "Droits d'auteur &copy; 2010. Tous droits r&eacute;serv&eacute;s.");
        out_ += "</copyrt>\n<Rixdesc>Master specification of sections for construction projects, "
                "in English and French.</Rixdesc>\n<disclaim>";
        bilingual("The publisher accepts no liability for the use of this master.",
                  "L'&eacute;diteur n'assume aucune responsabilit&eacute; quant &agrave; l'utilisation du pr&eacute;sent devis.");
        out_ += "</disclaim>\n<text>";
        bilingual("This edition replaces all earlier editions.", "La pr&eacute;sente &eacute;dition remplace les &eacute;ditions ant&eacute;rieures.");
        out_ += "</text>\n<orgname>Master Specification Secretariat</orgname>\n<street>1200 Main Street</street>\n"
                "<city>Ottawa</city>\n<prov>Ontario</prov>\n<ctry>Canada</ctry>\n<ContactI>\n<newsltr>\n"
                "<REVLIST><REVTTL>";
        bilingual("Revisions", "R&eacute;visions");
        out_ += "</REVTTL>";
        for (const char* date : {"2009-12", "2010-06"}) {
            out_ += "<REVH>" + std::string(date) + "</REVH><REVI>";
            bilingual("Sections revised and reissued in this update.", "Sections r&eacute;vis&eacute;es et r&eacute;&eacute;dit&eacute;es.");
            out_ += "</REVI>";
        }
        out_ += "</REVLIST>\n<LoR>\n</front>\n";
    }

    void backMatter()
    {
        out_ += "<bm>\n<glossary>";
        bilingual("Terms used throughout the master are defined in Division 01.",
                  "Les termes utilis&eacute;s dans le devis sont d&eacute;finis &agrave; la Division 01.");
        out_ += "</glossary>\n<LoA>List of abbreviations: CSA, ASTM, ULC, CGSB.</LoA>\n</bm>\n";
    }

    void divisionStart(int division, int d)
    {
        char id[16];
        std::snprintf(id, sizeof id, "D%02d", division);
        // id + 1 skips the D, so division 3 gets the ID D03 and the number 03 from one buffer.
        out_ += "<div ID=\"" + std::string(id) + "\"><header><no>" + std::string(id + 1) + "</no>";
        titled("title", kDivisionTitles[static_cast<std::size_t>(d) % kDivisionTitles.size()]);
        out_ += "</header>\n";
    }

    void section(int division, int k)
    {
        // Now and then a second-level section follows its parent number.
        const bool level2 = k % 7 == 6;
        // An SGML ID has to begin with a letter, hence the S. In division 3, k = 6 is
        // second-level: its ID is S03106001 and it is shown as 03 10 60.01, with &nbsp; for the
        // blanks.
        std::string id = "S" + number(division, k, "");
        std::string shown = number(division, k, "&nbsp;");
        const char* element = level2 ? "sectl2" : "sect";
        if (level2) {
            id += "01";
            shown += ".01";
        }
        out_ += "<" + std::string(element) + " ID=\"" + id + "\"><header><no>" + shown + "</no>";
        titled("title", any(kSectionTitles));
        // Adding 100 and dropping the first digit pads the year to two digits: a draw of 0 gives
        // 105, then 05, so 2005, and a draw of 5 gives 2010. The month stays within 1 to 9, so the
        // fixed 0 before it is right.
        out_ += "</header>\n<sectcon>\n<aprvldt>20" + std::to_string(5 + pick(6) + 100).substr(1) + "-0" +
                std::to_string(1 + pick(9)) + "-15</aprvldt>\n";
        if (chance(30)) specNote();
        for (int part = 1; part <= 3; ++part) {
            static constexpr std::string_view kParts[] = {"general", "products", "execution"};
            const std::string_view name = kParts[part - 1];
            out_ += "<" + std::string(name) + ">\n";
            // Two to four articles, so article 1 exists in each PART and the first PART always
            // gets its reference list.
            const int articles = 2 + static_cast<int>(pick(3));
            for (int a = 0; a < articles; ++a) article(part, a);
            out_ += "</" + std::string(name) + ">\n";
        }
        out_ += "</sectcon>\n</" + std::string(element) + ">\n";
    }

    void specNote()
    {
        out_ += "<SpecNote><text>";
        bilingual("Use this article only when the work is of a kind not covered by another section; "
                  "edit to suit the project.",
                  "Utiliser cet article seulement lorsque les travaux ne rel&egrave;vent d'aucune autre section; "
                  "modifier selon le projet.");
        out_ += "</text></SpecNote>\n";
    }

    // One sentence is drawn for both languages, so the two texts match. References are drawn anew
    // for each language, and the colour choice with its options goes into the English only.
    void sentence(bool withReferences)
    {
        const Bilingual& s = any(kSentences);
        out_ += "<text><eng>";
        wording(s.eng, withReferences ? Bilingual{" Refer to Section ", " and to "} : Bilingual{});
        if (chance(15)) out_ += " Colour: <options>to match existing</options> or <options>as selected</options>.";
        out_ += "</eng><fr>";
        wording(s.fr, withReferences ? Bilingual{" Voir la section ", " et la norme "} : Bilingual{});
        out_ += "</fr></text>";
    }

    // A sentence, then (when the joining words are given) a section and a standard reference.
    void wording(std::string_view text, const Bilingual& joins)
    {
        out_ += text;
        // Without joining words the sentence ends here and no reference is drawn.
        if (joins.eng.empty()) return;
        out_ += joins.eng;
        sectionReference();
        // This is the second joining phrase, not French wording: in the English text it is " and
        // to ", between the section and the standard.
        out_ += joins.fr;
        standardReference();
        out_ += ".";
    }

    void sectionReference()
    {
        // Picks among the divisions opened so far, the current one included, so no reference names
        // a later division. The list must not be empty: pick(0) returns 0, which would index past
        // its end.
        const int division = divisions_[pick(static_cast<unsigned>(divisions_.size()))];
        const int k = static_cast<int>(pick(static_cast<unsigned>(perDivision_)));
        out_ += "<sectref RID=\"S" + number(division, k, "") + "\">" + number(division, k, "&nbsp;") + "</sectref>";
    }

    void standardReference()
    {
        const Standard& s = any(kStandards);
        out_ += "<standref IDREF=\"" + std::string(s.organisation) + "\">" + std::string(s.designation) + "</standref>";
    }

    // Writes one to three sub-paragraphs at this level. article() starts at depth 1 and nesting
    // stops at 3, so an article has at most 3 + 9 + 27 = 39 of them.
    void subParagraphs(int depth)
    {
        const int count = 1 + static_cast<int>(pick(3));
        for (int i = 0; i < count; ++i) {
            out_ += "<SubPara>";
            sentence(chance(20));
            // The depth is tested first, so the third level uses no draw here. The nested ones are
            // written while this SubPara is still open, which makes them its children.
            if (depth < 3 && chance(35)) subParagraphs(depth + 1);
            out_ += "</SubPara>\n";
        }
    }

    void article(int part, int a)
    {
        out_ += "<para>";
        // The second article of the first PART has its fixed title and uses no draw; the others
        // draw theirs.
        titled("title", part == 1 && a == 1 ? kArticleTitles[1] : any(kArticleTitles));
        out_ += "\n";
        if (chance(15)) specNote();
        // The reference list takes the place of the article's opening sentence, since both supply
        // its text element.
        if (part == 1 && a == 1) referenceList();
        else sentence(chance(30));
        subParagraphs(1);
        if (part == 1 && a == 0 && chance(40)) definitionList();
        if (part == 2 && a == 0 && chance(40)) table();
        out_ += "</para>\n";
    }

    void referenceList()
    {
        out_ += "<text><REFLIST>";
        // Three neighbours in the table, wrapping at its end, so no standard is listed twice:
        // first = 5 gives entries 5, 0 and 1.
        const std::size_t first = pick(kStandards.size());
        for (std::size_t i = 0; i < 3; ++i) {
            const Standard& s = kStandards[(first + i) % kStandards.size()];
            out_ += "<REFHEAD>" + std::string(s.organisation) + "</REFHEAD><REFREF><standref IDREF=\"" +
                    std::string(s.organisation) + "\">" + std::string(s.designation) + "</standref></REFREF><REFTIT>";
            bilingual(s.title, s.title);
            out_ += "</REFTIT>";
        }
        out_ += "</REFLIST></text>\n";
    }

    void definitionList()
    {
        out_ += "<text><DL>";
        for (std::size_t i = 0; i < 3; ++i) {
            const Bilingual& t = kTerms[(pick(kTerms.size()) + i) % kTerms.size()];
            titled("DT", t);
            // The definition is any sentence from the shared table, with no tie to the term before
            // it.
            const Bilingual& s = any(kSentences);
            titled("DD", s);
        }
        out_ += "</DL></text>\n";
    }

    // The attributes are raw markup such as SPANNAME="s23"; when empty, the start tag is written
    // without the blank that would precede them.
    void entry(std::string_view attributes, const Bilingual& b)
    {
        out_ += "<entry";
        if (!attributes.empty()) out_ += " " + std::string(attributes);
        out_ += ">";
        bilingual(b.eng, b.fr);
        out_ += "</entry>";
    }

    void table()
    {
        // Proportional widths are shares of the table's width: 1*, 3*, 4* and 2* make ten parts,
        // so the third column gets four tenths.
        static constexpr std::array<std::array<std::string_view, 4>, 3> kWidths{{
            {"1*", "3*", "4*", "2*"},
            {"2*", "2*", "3*", "1*"},
            {"1*", "1*", "2*", "2*"},
        }};
        const bool full = chance(70);
        // Drawn even when the table is not full width and ignores it, so both kinds use the same
        // number of draws.
        const auto& widths = kWidths[pick(kWidths.size())];
        out_ += full ? "<table TBLWIDTH=\"FULL\">" : "<table>";
        titled("tblttl", {"Schedule of Finishes", "Tableau des finis"});
        out_ += "\n<tgroup COLS=\"4\">";
        for (int c = 0; c < 4; ++c) {
            // A table that is not full width gets fixed column widths instead: 48PT, 60PT, 72PT
            // and 84PT.
            const std::string width = full ? std::string(widths[static_cast<std::size_t>(c)]) : std::to_string(48 + 12 * c) + "PT";
            out_ += "<colspec COLNAME=\"c" + std::to_string(c + 1) + "\" COLWIDTH=\"" + width + "\">";
        }
        // The span is tied to the column names written above and is asked for by name in the odd
        // rows, so these names must change together.
        out_ += "<spanspec SPANNAME=\"s23\" NAMEST=\"c2\" NAMEEND=\"c3\">\n<thead><row>";
        entry("", {"Mark", "Rep&egrave;re"});
        entry("", {"Location", "Emplacement"});
        entry("", {"Finish", "Fini"});
        entry("", {"Remarks", "Remarques"});
        out_ += "</row></thead>\n<tbody>\n";
        // Two to five rows, so each table has row 1, a spanned one, and the six marks never run
        // out.
        const int rows = 2 + static_cast<int>(pick(4));
        for (int r = 0; r < rows; ++r) {
            out_ += "<row>";
            const std::string_view mark = kMarks[static_cast<std::size_t>(r) % kMarks.size()];
            entry("", {mark, mark});
            // The spanned entry covers two columns, so an odd row writes three entries and an even
            // row four, and both fill the four columns.
            if (r % 2 == 1) {
                entry("SPANNAME=\"s23\"", {"All corridors and stairwells, walls and ceilings",
                                           "Tous les corridors et cages d'escalier, murs et plafonds"});
            } else {
                entry("", {"Offices", "Bureaux"});
                entry("", {"Two coats of latex, eggshell finish", "Deux couches de latex, fini coquille d'&oelig;uf"});
            }
            entry("", {"See drawings", "Voir les dessins"});
            out_ += "</row>\n";
        }
        out_ += "</tbody></tgroup></table>\n";
    }

    static constexpr std::array<std::string_view, 6> kMarks{"F1", "F2", "F3", "F4", "F5", "F6"};

    // Held by reference: the options must outlive the Writer, as they do in generatedMaster(),
    // where it is a temporary.
    const GeneratedMasterOptions& o_;
    std::mt19937 random_;
    std::string out_;
    std::vector<int> divisions_;
    // The size master() settled on, which may exceed the one in the options; it bounds the section
    // numbers that references draw.
    int perDivision_ = 1;
};

} // namespace

std::string generatedMaster(const GeneratedMasterOptions& options)
{
    return Writer(options).master();
}

} // namespace tamrin::testing
