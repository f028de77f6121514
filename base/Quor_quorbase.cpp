// The process-wide hooks and the word tables of the base unit.
#include "base/Quor_quorbase.h"

namespace quor {

// Defines the storage behind the hooks and word tables that the base header declares extern, so
// the whole process shares one copy of each. A long routine calls MathProcStep once per step,
// which ties the hooks together: count, report, then poll for a stop. The tables are constant and
// take the language first, in TLanguage order, so row 0 holds the placeholders for lgUnknown.
std::atomic<FeedBackProcType> MathFeedBackProc{nullptr};
// MathProcStep reads this flag but does not clear it. Once set it stays set, and a later routine
// that does not clear it on starting would stop at its first step.
std::atomic<bool> AbortMathProc{false};
std::atomic<double> ProcStat{0.0};
std::atomic<double> LastProcStat{0.0};

bool MathProcStep() {
  // fetch_add returns the value before the addition, so adding 1.0 gives this call's own count.
  // Two threads starting from 0 get 1 and 2, whereas reading ProcStat again could give both of
  // them 2.
  const double Count = ProcStat.fetch_add(1.0) + 1.0;
  // The pointer is loaded once, so the null test and the call use the same value even if another
  // thread changes the hook in between. The procedure runs on the thread that reports the step.
  if (FeedBackProcType Proc = MathFeedBackProc.load()) Proc(Count);
  // Read after the feedback call, so a procedure that sets AbortMathProc stops the routine at this
  // very step.
  return AbortMathProc.load();
}

// The month index starts at 1: MonthShort[lgGerman][1] reads Items[0], "Jän". Lengths vary ("juin"
// has four letters), so callers cannot assume three characters.
const std::array<TMonthNames, 5> MonthShort{{
    {{"M01", "M02", "M03", "M04", "M05", "M06", "M07", "M08", "M09", "M10", "M11", "M12"}},
    {{"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"}},
    {{"Jän", "Feb", "Mär", "Apr", "Mai", "Jun", "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"}},
    {{"jan", "fév", "mar", "avr", "mai", "juin", "jul", "aoû", "sep", "oct", "nov", "déc"}},
    {{"Ene", "Feb", "Mar", "Abr", "May", "Jun", "Jul", "Ago", "Sep", "Oct", "Nov", "Dic"}},
}};

// The French February keeps its trailing blank and the Spanish May reads "mai": texts written
// with these names elsewhere must match them.
const std::array<TMonthNames, 5> MonthLong{{
    {{"M01", "M02", "M03", "M04", "M05", "M06", "M07", "M08", "M09", "M10", "M11", "M12"}},
    {{"January", "February", "March", "April", "May", "June", "July", "August", "September",
      "October", "November", "December"}},
    {{"Jänner", "Februar", "März", "April", "Mai", "Juni", "Juli", "August", "September",
      "Oktober", "November", "Dezember"}},
    {{"janvier", "février ", "mars", "avril", "mai", "juin", "juillet", "août", "septembre",
      "octobre", "novembre", "décembre"}},
    {{"enero", "febrero", "marzo", "abril", "mai", "junio", "julio", "agosto", "septiembre",
      "octubre", "noviembre", "diciembre"}},
}};

// Sunday is 7, so a weekday number that counts Sunday as 0 must be converted first.
const std::array<TWeekDayNames, 5> WeekDayShort{{
    {{"D01", "D02", "D03", "D04", "D05", "D06", "D07"}},
    {{"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"}},
    {{"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"}},
    {{"lun", "mar", "mer", "jeu", "ven", "sam", "dim"}},
    {{"lun", "mar", "mie", "jue", "vie", "sab", "dom"}},
}};

// Short names are not always prefixes of these: Spanish has "mie" but "miércoles".
const std::array<TWeekDayNames, 5> WeekDayLong{{
    {{"D01", "D02", "D03", "D04", "D05", "D06", "D07"}},
    {{"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"}},
    {{"Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag", "Sonntag"}},
    {{"lundi", "mardi", "mercredi", "jeudi", "vendredi", "samedi", "dimanche"}},
    {{"lunes", "martes", "miércoles", "jueves", "viernes", "sábado", "domingo"}},
}};

// The French "one" reads "celui"; texts written with it elsewhere must match.
const std::array<TNumberWords, 5> NumWords{{
    {{"N00", "N01", "N02", "N03", "N04", "N05", "N06", "N07", "N08", "N09", "N10", "N11", "N12"}},
    {{"zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten",
      "eleven", "twelve"}},
    {{"null", "eins", "zwei", "drei", "vier", "fünf", "sechs", "sieben", "acht", "neun", "zehn",
      "elf", "zwölf"}},
    {{"zéro", "celui", "deux", "trois", "quatre", "cinq", "six", "sept", "huit", "neuf", "dix",
      "onze", "douze"}},
    {{"cero", "uno", "dos", "tres", "cuatro", "cinco", "seis", "siete", "ocho", "nueve", "diez",
      "once", "doce"}},
}};

// Both indices start at 0 and their order matters: [lgGerman][lgFrench] is "französisch",
// [lgFrench][lgGerman] is "allemand".
const std::array<std::array<const char*, 5>, 5> LanguageID{{
    {"???", "???", "???", "???", "???"},
    {"???", "English", "German", "French", "Spanish"},
    {"???", "englisch", "deutsch", "französisch", "spanisch"},
    {"???", "anglais", "allemand", "français", "espagnol"},
    {"???", "inglés", "alemán", "francés", "español"},
}};

// Entries are found by position alone: code 233 reads Items[73], "&eacute;". Leaving one out would
// shift all later ones and make the last a null pointer.
const TRangeArray<const char*, 160, 255> HTMLLat1Entities{{
    "&nbsp;", "&iexcl;", "&cent;", "&pound;", "&curren;", "&yen;", "&brvbar;", "&sect;",
    "&uml;", "&copy;", "&ordf;", "&laquo;", "&not;", "&shy;", "&reg;", "&macr;", "&deg;",
    "&plusmn;", "&sup2;", "&sup3;", "&acute;", "&micro;", "&para;", "&middot;", "&cedil;",
    "&sup1;", "&ordm;", "&raquo;", "&frac14;", "&frac12;", "&frac34;", "&iquest;", "&Agrave;",
    "&Aacute;", "&Acirc;", "&Atilde;", "&Auml;", "&Aring;", "&AElig;", "&Ccedil;", "&Egrave;",
    "&Eacute;", "&Ecirc;", "&Euml;", "&Igrave;", "&Iacute;", "&Icirc;", "&Iuml;", "&ETH;",
    "&Ntilde;", "&Ograve;", "&Oacute;", "&Ocirc;", "&Otilde;", "&Ouml;", "&times;", "&Oslash;",
    "&Ugrave;", "&Uacute;", "&Ucirc;", "&Uuml;", "&Yacute;", "&THORN;", "&szlig;", "&agrave;",
    "&aacute;", "&acirc;", "&atilde;", "&auml;", "&aring;", "&aelig;", "&ccedil;", "&egrave;",
    "&eacute;", "&ecirc;", "&euml;", "&igrave;", "&iacute;", "&icirc;", "&iuml;", "&eth;",
    "&ntilde;", "&ograve;", "&oacute;", "&ocirc;", "&otilde;", "&ouml;", "&divide;", "&oslash;",
    "&ugrave;", "&uacute;", "&ucirc;", "&uuml;", "&yacute;", "&thorn;", "&yuml;"
}};

}  // namespace quor
