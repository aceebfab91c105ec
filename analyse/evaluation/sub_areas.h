// The sub-areas of the five tests: letter, name (as stored, string[30]),
// the population average on the 0..40 scale of Score40 and the pole words of
// the summary, in the order of each test's letters. Shared by the reports
// and the data compiler's export of the results.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "platform/cp437.h"

namespace zor::evaluation {

inline constexpr int kSubAreaNameCapacity = 30;

// A sub-area name as stored: string[30], padded with spaces.
struct Name30 {
  std::array<char, kSubAreaNameCapacity> text{};
  constexpr Name30(std::string_view name) {  // NOLINT: written as a plain literal in the tables
    for (std::size_t i = 0; i < text.size(); ++i) text[i] = i < name.size() ? name[i] : ' ';
  }
  std::string Padded() const { return std::string(text.data(), text.size()); }
  // Without the padding.
  std::string Trimmed() const {
    std::string s = Padded();
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
};

struct SubArea {
  char letter;
  Name30 name;
  long double average = 0;  // on the 0..40 scale of Score40; SEX keeps its own
  std::string_view lowPole = {};
  std::string_view highPole = {};
};

namespace sub_area_tables {
using namespace zor::literals;

inline constexpr SubArea kExtintSubAreas[] = {  // letters "AIRSUXV"
    {'A', "Aktivität"_cp, 22.0L, "inaktiv"_cp, "aktiv"_cp},
    {'I', "Impulsivität"_cp, 23.3L, "beherrscht"_cp, "impulsiv"_cp},
    {'R', "Risikobereitschaft"_cp, 20.7L, "vorsichtig"_cp, "risikobereit"_cp},
    {'S', "Soziabilität"_cp, 22.0L, "einzelgängerisch"_cp, "gesellig"_cp},
    {'U', "Ausdrucksfähigkeit"_cp, 15.3L, "gehemmt"_cp, "ausdrucksfähig"_cp},
    {'X', "Reflexionsfähigkeit"_cp, 23.3L, "handelnd"_cp, "denkend"_cp},
    {'V', "Verantwortlichkeit"_cp, 19.3L, "unverantwortlich"_cp, "verantwortlich"_cp},
};

inline constexpr SubArea kPolitikSubAreas[] = {  // letters "GARSLEP"
    {'G', "Großzügigkeit"_cp, 25.0L, "streng"_cp, "großzügig"_cp},
    {'A', "Rassismus"_cp, 25.0L, "anti-rassistisch"_cp, "rassistisch"_cp},
    {'R', "Religionismus"_cp, 15.0L, "atheistisch"_cp, "religiös"_cp},
    {'S', "Sozialismus"_cp, 26.0L, "kapitalistisch"_cp, "sozial"_cp},
    {'L', "Liberalismus"_cp, 23.0L, "nicht liberal"_cp, "liberal"_cp},
    {'E', "Reaktionismus"_cp, 26.0L, "progressiv"_cp, "reaktionär"_cp},
    {'P', "Pazifismus"_cp, 24.0L, "kämpferisch"_cp, "pazifistisch"_cp},
};

inline constexpr SubArea kFeingefSubAreas[] = {  // letters "ADLMS"
    {'A', "Aggressivität"_cp, 17.0L, "friedlich"_cp, "aggressiv"_cp},
    {'D', "Dogmatismus"_cp, 19.0L, "flexibel"_cp, "dogmatisch"_cp},
    {'L', "Leistungsorientierung"_cp, 19.0L, "ehrgeizlos"_cp, "leistungsorientiert"_cp},
    {'M', "Manipulation"_cp, 17.0L, "einfühlsam"_cp, "manipulativ"_cp},
    {'S', "Sensationslust"_cp, 21.0L, "beherrscht"_cp, "sensationslustig"_cp},
};

inline constexpr SubArea kAusgeglSubAreas[] = {  // letters "ASNEGHZ"
    {'A', "Autonomie"_cp, 27.0L, "abhängig"_cp, "autonom"_cp},
    {'S', "Schuldgefühl"_cp, 10.0L, "kein Schuldgefühl"_cp, "Schuldgefühl"_cp},
    {'N', "Angst"_cp, 21.0L, "nicht ängstlich"_cp, "ängstlich"_cp},
    {'E', "Selbstachtung"_cp, 29.0L, "Minderwertigkeitsgefühl"_cp, "Selbstachtung"_cp},
    {'G', "Glück"_cp, 30.0L, "unglücklich"_cp, "glücklich"_cp},
    {'H', "Hypochondrie"_cp, 7.0L, "Gesundheit"_cp, "Hypochondrie"_cp},
    {'Z', "Zwanghaftigkeit"_cp, 13.0L, "gelassen"_cp, "zwanghaft"_cp},
};

// Letters "ABEFGHIKLMNOPRSTUZ"; F, K, N and P are scored but have no section.
// The report keeps its averages for men and women and its poles beside its
// summary headings.
inline constexpr SubArea kSexSubAreas[] = {
    {'A', "Aggressive Sexualität"_cp},
    {'B', "Sexuelle Befriedigung"_cp},
    {'E', "Sexueller Ekel"_cp},
    {'F', "Sexuelle Befriedigung"_cp},
    {'G', "Sexuelle Großzügigkeit"_cp},
    {'H', "Religiöse Hemmnisse, Prüderie"_cp},
    {'I', "Romantik"_cp},
    {'K', "Körperliche Sexualität"_cp},
    {'L', "Sexuelle Libido"_cp},
    {'M', "Männlichkeit/Weiblichkeit"_cp},
    {'N', "Neurotische Sexualität"_cp},
    {'O', "Pornographie"_cp},
    {'P', "Prüderie"_cp},
    {'R', "Sexuelle Erregung"_cp},
    {'S', "Sexuelle Scheu"_cp},
    {'T', "Treue"_cp},
    {'U', "Unpersönliche Sexualität"_cp},
    {'Z', "Selbstzufriedenheit"_cp},
};

}  // namespace sub_area_tables

using sub_area_tables::kAusgeglSubAreas;
using sub_area_tables::kExtintSubAreas;
using sub_area_tables::kFeingefSubAreas;
using sub_area_tables::kPolitikSubAreas;
using sub_area_tables::kSexSubAreas;

// The sub-areas of the test with this code; empty for any other code.
std::span<const SubArea> SubAreasOf(std::string_view code);

// A sub-area's points of 100 as a report's header shows them: 100 · Score /
// MaxScore (50 for a MaxScore of 0 or less), unrounded; and rounded for
// display, halves away from zero.
long double PointsOf100(long double score, long double maxScore);
long long WholePointsOf100(long double score, long double maxScore);

}  // namespace zor::evaluation
