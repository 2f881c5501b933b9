/*
 * Turns run-time text numbers and error numbers into English or French text. The language is
 * chosen from LANGID at each look-up, so a change applies to the next text fetched. Numbers count
 * from 1, and one outside its table gives an empty text. ERRTEXT fills in the error's detail
 * itself, while RTSTRING hands back the raw pattern, whose fields format_rtstring fills for the
 * error box.
 */
#include "engine/run/rt_strings.h"

namespace zrn {

// Holds until set_run_defaults stores UNIXLANGID(); any value other than kLangFrench selects the
// English tables.
int32_t LANGID = 9;

namespace {

// The look-ups return references, so the empty result needs an object that outlives the call.
const std::string kEmpty;

// Function-local statics: the tables exist before their first reader, whatever the order in
// which the program's files initialise.
const std::string* run_time_texts(bool french) {
  // Text n sits at index n - 1: run_error_message asks for 2 and gets the header, whose two fields
  // take the error number, then the line number.
  static const std::string english[kRunTimeTextCount] = {
      "EXE is corrupt",
      "Run time error %3d\rat line %3d",
      "Cancel",
      "Exception \"%s\"",
      "New Folder",
      "Select a folder",
      "(not accessible)",
      "(out of range)",
      "Color",
      "All files (*.*)|*.*",
  };
  // Same order as the English table. Fields are filled by position, so a translation must also
  // keep their order.
  static const std::string french_texts[kRunTimeTextCount] = {
      "Exécutable corrompu",
      "Erreur Run time %3d\rà la ligne %3d",
      "Annuler",
      "Exception \"%s\"",
      "Nouveau dossier",
      "Sélectionnez un dossier",
      "(non accessible)",
      "(Etendue dépassée)",
      "Couleur",
      "Tous fichiers (*.*)|*.*",
  };
  return french ? french_texts : english;
}

const std::string* error_texts(bool french) {
  // The position is the error number: GETREQPARAM's ERRNO 2 selects the second entry. Inserting
  // one in the middle would shift the text of every later error. A missing entry at the end still
  // compiles and reads as empty.
  static const std::string english[kErrorTextCount] = {
      "Invalid Command",
      "Missing parameter(s) to command",
      "Style already defined",
      "Invalid list operation",
      "Invalid variable name or too many variables",
      "\"=\" symbol expected",
      "Invalid @ function",
      "Syntax error in @ function",
      "Missing END statement",
      "Command or function nested too deeply",
      "Missing argument(s) to function",
      "Label \"%s\" not found",
      "Invalid argument to @function",
      "Invalid parameter to command",
      "UNTIL without REPEAT",
      "Invalid style",
      "Image is not a 16x16 bitmap",
      "Dialog or dialog element does not exist",
      "List index out of range",
      "File does not exist",
      "Cannot create dialog element",
      "Operation invalid when no dialog showing",
      "Dialog element name not valid",
      "Mismatched brackets",
      "Non-numeric value",
      "Arithmetic error",
      "Error in external command or function",
      "External library not available",
      "Insufficient memory for operation",
      "I/O Error",
      "Command failed",
      "User-defined error in external command",
      "Unhandled exception \"%s\"",
      "WEND missing",
      "WEND without WHILE",
      "Too many system timers",
      "Cannot load resource",
      "Library function not found",
      "Error calling library function",
      "Library not loaded",
      "Too many arguments",
      "Operation invalid",
      "Invalid identifier",
      "Too many open files",
      "Too many string lists",
      "Too many open XML documents",
  };
  // Texts 12 and 33 must keep their "%s": run_error_message adds ERRSTR by itself only when the
  // text is empty, so the detail would otherwise be lost.
  static const std::string french_texts[kErrorTextCount] = {
      "Commande invalide",
      "Paramètre(s) manquant(s) à la commande",
      "Style déjà défini",
      "Opération de liste invalide",
      "Nom de variable invalide, ou trop de variables",
      "Signe « = » attendu",
      "Fonction @ invalide",
      "Erreur de syntaxe dans une fonction @",
      "Instruction END manquante",
      "Commande ou fonction imbriquée trop profondément",
      "Argument(s) manquant(s) à la fonction",
      "Étiquette « %s » introuvable",
      "Argument invalide pour une fonction @",
      "Paramètre de commande invalide",
      "UNTIL sans REPEAT",
      "Style invalide",
      "L'image n'est pas une image bitmap de 16 x 16",
      "Le dialogue ou l'élément de dialogue n'existe pas",
      "Indice de liste hors limites",
      "Le fichier n'existe pas",
      "Impossible de créer l'élément de dialogue",
      "Opération impossible quand aucun dialogue n'est affiché",
      "Nom d'élément de dialogue invalide",
      "Parenthèses mal appariées",
      "Valeur non numérique",
      "Erreur arithmétique",
      "Erreur dans une commande ou une fonction externe",
      "Bibliothèque externe non disponible",
      "Mémoire insuffisante pour l'opération",
      "Erreur d'entrée-sortie",
      "La commande a échoué",
      "Erreur définie par une commande externe",
      "Exception non traitée « %s »",
      "WEND manquant",
      "WEND sans WHILE",
      "Trop de minuteries système",
      "Impossible de charger la ressource",
      "Fonction de bibliothèque introuvable",
      "Erreur à l'appel d'une fonction de bibliothèque",
      "Bibliothèque non chargée",
      "Trop d'arguments",
      "Opération invalide",
      "Identifiant invalide",
      "Trop de fichiers ouverts",
      "Trop de listes de chaînes",
      "Trop de documents XML ouverts",
  };
  return french ? french_texts : english;
}

}  // namespace

// The reference stays valid after LANGID changes, but still shows the text of the language it was
// fetched in.
const std::string& RTSTRING(int n) {
  if (n < 1 || n > kRunTimeTextCount) return kEmpty;
  return run_time_texts(LANGID == kLangFrench)[n - 1];
}

std::string ERRTEXT(int32_t n, const std::string& errstr) {
  if (n < 1 || n > kErrorTextCount) return {};
  const std::string& text = error_texts(LANGID == kLangFrench)[n - 1];
  std::string out;
  // Builds a new string instead of replacing in place, so a "%s" inside errstr is not expanded
  // again. Error 12 with errstr "LOOP" gives: Label "LOOP" not found.
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == 's') {
      out += errstr;
      // Steps onto the "s"; the loop's own increment then passes it.
      ++i;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

// These names do not depend on LANGID; 4 gives "CD-ROM" in either language.
const std::string& RTSTRINGS(int n) {
  static const std::string names[12] = {
      "Removable", "Fixed", "Network", "CD-ROM", "RAM", "String",
      "ExpandString", "Integer", "Binary", "Multi", "Unsupported", "LargeInt",
  };
  // The bound repeats the array size, so both must change together.
  return (n >= 1 && n <= 12) ? names[n - 1] : kEmpty;
}

}  // namespace zrn
