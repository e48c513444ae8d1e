// Window over a finished record: the record limits of the block in view, the window start and
// length the memory view, the saves and the annotations read, and the cursor positions.
// Main thread.
#include "display/memoire_fenetre.h"

#include <cmath>
#include <cstring>

#include "acquisition/etat_partage.h"
#include "core/varconf.h"
#include "storage/services.h"

// Positions here count stored values, not rows: one row takes Nb_Voie_Enreg values, so a row count
// is multiplied by that width before it is added to a position.
int64_t DepartAcquisition;
int64_t FinAcquisition;
int64_t DepartTracer;
int64_t VraiDepartTracer;
int64_t LongueurAcq = 1;
int64_t NombreEchAcq;
int64_t LongueurTracer;
double Origine_Fenetre = 0.0;
double Duree_Fenetre = cMaxFenetre;
double Duree_Fenetre_Max = cMaxFenetre;
uint16_t CursRetX[4];
char CurseurActif;
char ValiditeCurseur;
char CurseurTempsValid;

namespace {

bool Fichier() { return ModeRecuperationFichierREC == 1; }

// At least 1, because callers divide by it.
int64_t Largeur() { return Nb_Voie_Enreg > 0 ? Nb_Voie_Enreg : 1; }

}  // namespace

void LIMITES_ENREGISTREMENT() {
    if (Fichier()) {
        DepartAcquisition = 0;
        FinAcquisition = PtrFicRECUP;
        return;
    }
    const int64_t n = Largeur();
    DepartAcquisition = BlocCourant.SauveDepart;
    // In a wrapped ring the oldest row sits at SauveDepart, so the newest is the row just before
    // it.
    FinAcquisition = BlocCourant.SauveDepart - n;
    if (BlocCourant.Tour_Complet != 1) {
        FinAcquisition = BlocCourant.SauveDepart;
        DepartAcquisition = Adr_Debut_Acquisition;
        // The trigger position is rounded down to a whole row: with 4 channels, 10 becomes 8, so
        // the first channel stays first.
        if (BlocCourant.Tour_Complet == 2)
            DepartAcquisition = Adr_Debut_Acquisition + BlocCourant.PositionTrigger / n * n;
    }
    if (FinAcquisition >= Adr_Fin_Acquisition) FinAcquisition = Adr_Debut_Acquisition;
    // A ring that wrapped right at the bank's start ends with the bank's last row.
    if (FinAcquisition < Adr_Debut_Acquisition) FinAcquisition = Adr_Fin_Acquisition - n;
}

void DEBUT_DANS_MEMOIRE() {
    LIMITES_ENREGISTREMENT();
    const int64_t n = Largeur();
    const double k = static_cast<double>(Longueur_Acquisition) / cMaxFenetre;
    // Truncating before multiplying by n keeps the start on a row boundary. With 1000 rows and an
    // origin of 2.5e8, the window starts 250 rows in.
    DepartTracer = DepartAcquisition + static_cast<int64_t>(std::trunc(Origine_Fenetre * k)) * n;
    LongueurAcq = static_cast<int64_t>(std::trunc(k * Duree_Fenetre));
    if (LongueurAcq < 1) LongueurAcq = 1;
    NombreEchAcq = LongueurAcq;
    LongueurTracer = LongueurAcq * n;
    // Only the count of rows present is cut at the record's end; LongueurAcq keeps the requested
    // width, and CALCUL_PLEINE_PAGE needs both.
    if (!Fichier() && BlocCourant.Tour_Complet != 1 && DepartTracer + LongueurTracer > FinAcquisition)
        NombreEchAcq = FinAcquisition > DepartTracer ? (FinAcquisition - DepartTracer) / n : 0;
}

void SAUVE_FENETRE_MEMOIRE() {
    const double w[2] = {Origine_Fenetre, Duree_Fenetre};
    static_assert(sizeof w == sizeof Config.Zudazipourfutur, "the window fills the spare bytes");
    std::memcpy(Config.Zudazipourfutur, w, sizeof w);
    Appel_Auxil_Sauve_Global.store(1);
}

void RECUP_FENETRE_MEMOIRE() {
    double w[2];
    std::memcpy(w, Config.Zudazipourfutur, sizeof w);
    // Written as a negated condition so that NaN is refused too; the current window then stays.
    if (!(w[0] >= 0 && w[0] < cMaxFenetre && w[1] > 0 && w[0] + w[1] <= cMaxFenetre)) return;
    Origine_Fenetre = w[0];
    Duree_Fenetre = w[1];
}

void CALCUL_PLEINE_PAGE() {
    Origine_Fenetre = 0.0;
    Duree_Fenetre = cMaxFenetre;
    // Run on the full scale first, to learn how many rows are filled: 250 of 1000 gives a length
    // of about 2.5e8. DepartTracer and the lengths keep their full-scale values until
    // DEBUT_DANS_MEMOIRE runs again.
    DEBUT_DANS_MEMOIRE();
    Duree_Fenetre_Max = cMaxFenetre;
    if (BlocCourant.Tour_Complet == 0)
        Duree_Fenetre_Max = cMaxFenetre * static_cast<double>(NombreEchAcq) / static_cast<double>(LongueurAcq) + 0.999;
    Origine_Fenetre = 0.0;
    Duree_Fenetre = Duree_Fenetre_Max;
}
