// The script store "/root/vkr7395/scripts.sc": one 31-byte record per channel (the first four
// bytes of its script identifier, its name), a zero record, then the 24 scripts of 12 lines of
// 200 bytes. The records are informative: the reader skips them. Main thread and start-up thread.
#include <cstdio>
#include <cstring>

#include "acquisition/board_slots.h"
#include "core/type.h"
#include "core/varconf.h"
#include "platform/calllog.h"
#include "platform/sysio.h"
#include "scripting/moteur.h"
#include "scripting/services.h"

namespace {

constexpr const char* cFichierScripts = "/root/vkr7395/scripts.sc";
constexpr size_t cTailleRecord = 31;
constexpr int cMaxRecords = 100;

void ECRIT_RECORD(FILE* f, int ch) {
    char record[cTailleRecord] = {};
    // Never an all-zero first field: that would end the record list for the reader.
    const char* ident = NOM_SCRIPT_VOIE(ch);
    std::strncpy(record, ident, 4);
    char nom[27];
    std::memcpy(nom, Config.NomVoie[ch], 26);
    nom[26] = '\0';
    for (int k = 25; k >= 0 && (nom[k] == ' ' || nom[k] == '\0'); --k) nom[k] = '\0';
    std::memcpy(record + 4, nom, 27);
    std::fwrite(record, 1, cTailleRecord, f);
}

}  // namespace

void BORNER_LIGNES_SCRIPT() {
    for (auto& slot : Script)
        for (auto& ligne : slot) ligne[LONG_LIGNE_SCRIPT - 1] = '\0';
}

void SAUTE_DECLARATION_VOIES(FILE* f) {
    char record[cTailleRecord];
    for (int n = 0; n < cMaxRecords; ++n) {
        if (std::fread(record, 1, cTailleRecord, f) != cTailleRecord) return;
        if (record[0] == 0 && record[1] == 0 && record[2] == 0 && record[3] == 0) return;
    }
}

void SAUVEGARDE_SCRIPT() {
    VKR_PROBE("SAUVEGARDE_SCRIPT");   // noted for the checks of the set-up imports
    if (Config.Valid_Epa_1000 == 1) return;
    FILE* f = sys_fopen(cFichierScripts, "w");
    if (f == nullptr) return;
    CALCUL_NOMS_SCRIPT();
    int ch = 0;
    for (int s = 0; s <= 5; ++s)
        for (int k = 0; k < static_cast<uint8_t>(NbVoieParCarte[s]) && ch < NB_VOIE_ANALOGIQUE; ++k)
            ECRIT_RECORD(f, ch++);
    for (int k = 0; k < static_cast<uint8_t>(NbVoieParCarte[7]) && k < 24; ++k)
        ECRIT_RECORD(f, PREMIERE_VOIE_FONCTION + k);
    const char zero[cTailleRecord] = {};
    std::fwrite(zero, 1, cTailleRecord, f);
    std::fwrite(Script, 1, sizeof Script, f);
    sys_fclose(f);
}

void CHARGEMENT_FICHIER_SCRIPT() {
    FILE* f = sys_fopen(cFichierScripts, "r");
    if (f == nullptr) {
        std::memset(Script, 0, sizeof Script);
        return;
    }
    // A record list cut short by a bad first field would shift the scripts: a file long enough
    // holds them in its last 57,600 bytes.
    std::fseek(f, 0, SEEK_END);
    const long longueur = std::ftell(f);
    const long tailleScripts = static_cast<long>(sizeof Script);
    if (longueur >= tailleScripts + static_cast<long>(cTailleRecord)) {
        std::fseek(f, longueur - tailleScripts, SEEK_SET);
    } else {
        std::fseek(f, 0, SEEK_SET);
        SAUTE_DECLARATION_VOIES(f);
    }
    (void)std::fread(Script, 1, sizeof Script, f);
    sys_fclose(f);
    BORNER_LIGNES_SCRIPT();
}
