#include "platform/error_text.h"

#include <cerrno>

#include "platform/cp437.h"

namespace zor::platform {

using namespace zor::literals;

std::string GermanErrorText(int error) {
  switch (error) {
    case ENOENT: return "Den Ordner gibt es nicht.";
    case ENOTDIR: return "Ein Teil des Pfades ist kein Ordner.";
    case EACCES:
    case EPERM: return std::string("Keine Berechtigung für diese Datei oder ihren Ordner."_cp);
    case EROFS: return std::string("Der Datenträger ist schreibgeschützt."_cp);
    case ENOSPC:
    case EDQUOT: return std::string("Auf dem Datenträger ist kein Platz mehr."_cp);
    case EISDIR: return "Der Name bezeichnet einen Ordner.";
    case EEXIST: return std::string("Die Datei gehört einem anderen Benutzer."_cp);
    case ELOOP: return "Symbolische Verweise werden hier nicht verfolgt.";
    case ENAMETOOLONG: return "Der Name ist zu lang.";
    case EINVAL: return std::string("Der Name ist als Dateiname nicht gültig."_cp);
    case EIO: return "Ein Ein-/Ausgabefehler ist aufgetreten.";
    case EBUSY:
    case ETXTBSY: return "Die Datei wird gerade benutzt.";
    case ENXIO:
    case ENODEV: return std::string("Das Gerät ist nicht vorhanden."_cp);
    case EMFILE:
    case ENFILE: return "Es sind zu viele Dateien offen.";
    case EFBIG: return std::string("Die Datei wird zu groß."_cp);
    case EPIPE: return "Das Druckprogramm hat sich vorzeitig beendet.";
    default: return "Systemfehler Nr. " + std::to_string(error) + ".";
  }
}

}  // namespace zor::platform
