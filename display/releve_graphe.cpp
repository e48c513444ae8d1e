// The chart's drawn time texts and cursor readouts, kept for the status file. Main thread.
#include "display/releve_graphe.h"

#include <cstdio>
#include <cstring>

// Holds one shared record of the texts last drawn and prints it as key=value lines. The lists work
// alike: a RAZ function sets the count to zero, the drawing code appends entries until the table
// is full, and the count alone tells which entries are valid. RELEVE_LIGNES_STATUT reads the
// record without changing it, so a redraw must reset a list before refilling it, or the new texts
// follow the old ones.
tReleveGraphe ReleveGraphe;

namespace {

// Cuts the text to n - 1 characters plus the terminator and stores an empty string for a null
// pointer. The text passes through a %s format, so a percent sign in it is copied as it is.
void Copier(char* dst, size_t n, const char* src) { std::snprintf(dst, n, "%s", src != nullptr ? src : ""); }

}  // namespace

void RELEVE_ETIQUETTES_RAZ() { ReleveGraphe.NbEtiquettes = 0; }

void RELEVE_ETIQUETTE(int x, int debut, int largeur, const char* texte) {
    tReleveGraphe& r = ReleveGraphe;
    if (r.NbEtiquettes >= cNbReleveEtiquettes) return;
    r.EtiquetteX[r.NbEtiquettes] = static_cast<short>(x);
    r.EtiquetteDebut[r.NbEtiquettes] = static_cast<short>(debut);
    r.EtiquetteLargeur[r.NbEtiquettes] = static_cast<short>(largeur);
    Copier(r.Etiquette[r.NbEtiquettes], sizeof r.Etiquette[0], texte);
    ++r.NbEtiquettes;
}

void RELEVE_TEMPS_DIVISION(const char* texte, int debut, int largeur) {
    Copier(ReleveGraphe.TempsDivision, sizeof ReleveGraphe.TempsDivision, texte);
    ReleveGraphe.DebutTempsDivision = static_cast<short>(debut);
    ReleveGraphe.LargeurTempsDivision = static_cast<short>(largeur);
}

void RELEVE_CURSEURS_RAZ() {
    // Clearing the first character is enough, as both times are printed as strings.
    ReleveGraphe.TempsCurseur[0][0] = ReleveGraphe.TempsCurseur[1][0] = '\0';
    ReleveGraphe.NbValeurs = 0;
}

void RELEVE_TEMPS_CURSEUR(int i, const char* texte) {
    // The low bit selects the cursor, so the index stays inside the two entries whatever i is.
    Copier(ReleveGraphe.TempsCurseur[i & 1], sizeof ReleveGraphe.TempsCurseur[0], texte);
}

void RELEVE_VALEURS_CURSEUR(int voie, const char* v1, const char* v2, const char* ecart) {
    tReleveGraphe& r = ReleveGraphe;
    if (r.NbValeurs >= cNbReleveValeurs) return;
    r.Voie[r.NbValeurs] = static_cast<uint8_t>(voie);
    Copier(r.Valeur[r.NbValeurs][0], sizeof r.Valeur[0][0], v1);
    Copier(r.Valeur[r.NbValeurs][1], sizeof r.Valeur[0][1], v2);
    Copier(r.Valeur[r.NbValeurs][2], sizeof r.Valeur[0][2], ecart);
    ++r.NbValeurs;
}

void RELEVE_ETIQUETTES_XY_RAZ() { ReleveGraphe.NbEtiquettesXY = 0; }

void RELEVE_ETIQUETTE_XY(int x, const char* texte) {
    tReleveGraphe& r = ReleveGraphe;
    if (r.NbEtiquettesXY >= cNbReleveEtiquettes) return;
    r.EtiquetteXYX[r.NbEtiquettesXY] = static_cast<short>(x);
    Copier(r.EtiquetteXY[r.NbEtiquettesXY++], sizeof r.EtiquetteXY[0], texte);
}

void RELEVE_ETIQUETTES_FFT_RAZ() { ReleveGraphe.NbEtiquettesFFT = 0; }

void RELEVE_ETIQUETTE_FFT(const char* texte) {
    tReleveGraphe& r = ReleveGraphe;
    if (r.NbEtiquettesFFT >= cNbReleveEtiquettes) return;
    Copier(r.EtiquetteFFT[r.NbEtiquettesFFT++], sizeof r.EtiquetteFFT[0], texte);
}

void RELEVE_LIGNES_STATUT(tTexteStatus& t) {
    const tReleveGraphe& r = ReleveGraphe;
    AJOUT_STATUS(t, "graphe_etiquettes=");
    for (int i = 0; i < r.NbEtiquettes; ++i)
        AJOUT_STATUS(t, "%s%d,%d,%d:%s", i > 0 ? "|" : "", r.EtiquetteX[i], r.EtiquetteDebut[i], r.EtiquetteLargeur[i],
                     r.Etiquette[i]);
    AJOUT_STATUS(t, "\ngraphe_bdt=%s\ngraphe_bdt_place=%d,%d\ncurseur_temps=%s|%s\ncurseur_valeurs=", r.TempsDivision,
                 r.DebutTempsDivision, r.LargeurTempsDivision, r.TempsCurseur[0], r.TempsCurseur[1]);
    // A semicolon separates the channels because the bar already separates the three texts of one
    // channel: channels 0 and 3 give 0:a|b|c;3:d|e|f.
    for (int i = 0; i < r.NbValeurs; ++i)
        AJOUT_STATUS(t, "%s%d:%s|%s|%s", i > 0 ? ";" : "", static_cast<int>(r.Voie[i]), r.Valeur[i][0],
                     r.Valeur[i][1], r.Valeur[i][2]);
    AJOUT_STATUS(t, "\nxy_etiquettes=");
    for (int i = 0; i < r.NbEtiquettesXY; ++i)
        AJOUT_STATUS(t, "%s%d:%s", i > 0 ? "|" : "", r.EtiquetteXYX[i], r.EtiquetteXY[i]);
    AJOUT_STATUS(t, "\nfft_etiquettes=");
    for (int i = 0; i < r.NbEtiquettesFFT; ++i) AJOUT_STATUS(t, "%s%s", i > 0 ? "|" : "", r.EtiquetteFFT[i]);
    AJOUT_STATUS(t, "\n");
}
