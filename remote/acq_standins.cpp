// Interim acquisition to memory, board presence and instrument record, as far as the remote
// commands need them until the acquisition engine and the FPGA code exist: the acquisition
// state persisted in ConfBase moves through launch, forced trigger and abort, and raises the
// alarm bits of launch (32) and end (64); no sample is acquired. The trace key hands over to the
// acquisition in memory and file modes. Every definition here is weak: the owner's replaces it.
// Main thread.
#include <cerrno>
#include <cstring>
#include <fcntl.h>

#include "acquisition/board_slots.h"
#include "acquisition/board_tables.h"
#include "acquisition/inputs.h"
#include "core/config_store.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "platform/calllog.h"
#include "platform/sysio.h"
#include "remote/remote_standins.h"
#include "remote/services.h"

#define STANDIN __attribute__((weak))

STANDIN char Valid_Bloc = 0;
STANDIN char NumeroBlocAcqui = 0;
STANDIN uint16_t NumSerieCarte[6] = {};
STANDIN char SauvegardeUsine = 0;

namespace {

tAcquisTrans EtatAcquisition() { return __atomic_load_n(&ConfBase.AcquisTrans, __ATOMIC_RELAXED); }

bool AcquisitionEnCours() {
    const tAcquisTrans e = EtatAcquisition();
    return e != cAcquisTransArret && e != cAcqTransTermine;
}

}  // namespace

STANDIN void LANCEMENT_ACQUISITION() {
    NoteCall("LANCEMENT_ACQUISITION");
    SET_SRQ_ALARM(32);
    SAV_AcquisTrans(cAcqTransAvantDecl);
    // No pre-trigger samples to wait for: the acquisition waits for its trigger at once.
    SAV_AcquisTrans(cAcqTransAttenteDecl);
}

STANDIN void T_ACQUISITION() {
    NoteCall("T_ACQUISITION");
    if (!AcquisitionEnCours()) LANCEMENT_ACQUISITION();
}

STANDIN void FORCE_DECLENCHEMENT() {
    NoteCall("FORCE_DECLENCHEMENT");
    const tAcquisTrans e = EtatAcquisition();
    if (e == cAcqTransAvantDecl || e == cAcqTransAttenteDecl) SAV_AcquisTrans(cAcqTransApresDecl);
}

STANDIN void SUITE_ACQUISITION_MEMOIRE_1() {
    NoteCall("SUITE_ACQUISITION_MEMOIRE_1");
    SET_SRQ_ALARM(64);
}

STANDIN void ABORT_ACQUIS() {
    NoteCall("ABORT_ACQUIS");
    if (!AcquisitionEnCours()) return;
    // What was acquired stays in memory as the current block.
    Valid_Bloc = 1;
    NumeroBlocAcqui = 0;
    SUITE_ACQUISITION_MEMOIRE_1();
    SAV_AcquisTrans(cAcquisTransArret);
}

// Trace key: memory and file modes hand over to the acquisition; the paper trace of the direct
// mode is not built yet.
STANDIN void T_TRACER() {
    NoteCall("T_TRACER");
    if (Config.ModeAcqui != 0 || Config.ModeFichier != 0) T_ACQUISITION();
}

// ---- Board presence and instrument record ----

STANDIN void LEC_PRESENCE() {
    NoteCall("LEC_PRESENCE");
    for (int s = 0; s < 7; ++s) PresenceCarte[s] = cPasDeCarte;
    PresenceCarte[0] = cCarteRapide;
    char texte[8] = {};
    const int fd = sys_open("/root/presence", O_RDONLY);
    if (fd >= 0) {
        const ssize_t n = sys_read(fd, texte, 7);
        sys_close(fd);
        for (int s = 0; s < n && s < 7; ++s)
            PresenceCarte[s] = (texte[s] >= '0' && texte[s] <= '4') ? static_cast<char>(texte[s] - '0') : static_cast<char>(cPasDeCarte);
        if (PresenceCarte[0] == cPasDeCarte) PresenceCarte[0] = cCarteRapide;
    }
    int voie = 0;
    for (int s = 0; s < 7; ++s) {
        const char k = PresenceCarte[s];
        int nb = 0;
        if (k == cCarteLente)
            nb = 12;
        else if (k == cCarteRapide || k == cCarteJauge || k == cCarte1000V)
            nb = 6;
        NumeroPremiereVoie[s] = static_cast<uint8_t>(voie);
        NbVoieParCarte[s] = static_cast<char>(nb);
        if (s < 6) voie += nb;
        NoVoieMaxParCarte[s] = static_cast<uint8_t>(voie);
    }
    Entree_Maximum = static_cast<uint8_t>(voie);
    EntreeTotal = static_cast<uint8_t>(Entree_Maximum + NombreVoieFictive + 24);
}

STANDIN void RECUP_CONF_APPAREIL() {
    NoteCall("RECUP_CONF_APPAREIL");
    std::memset(&ConfApp, 0, sizeof ConfApp);
    ConfApp.NumSerieAppareil = 0xFFFF;
    const int fd = sys_open("/root/vkr7395/zudazi/recappnew", O_RDONLY);
    if (fd >= 0) {
        tConfApp lu;
        if (sys_read(fd, &lu, sizeof lu) == static_cast<ssize_t>(sizeof lu)) ConfApp = lu;
        sys_close(fd);
    }
    if (ConfApp.ReglageTeteThermique > 25) ConfApp.ReglageTeteThermique = 25;
    if (ConfApp.ReglageTeteThermique < -25) ConfApp.ReglageTeteThermique = -25;
    if (ConfApp.ReglageMoteur > 300) ConfApp.ReglageMoteur = 300;
    if (ConfApp.ReglageMoteur < -300) ConfApp.ReglageMoteur = -300;
}

STANDIN void SAUVE_CONF_APPAREIL() {
    NoteCall("SAUVE_CONF_APPAREIL");
    const char* chemin = "/root/vkr7395/zudazi/recappnew";
    sys_unlink(chemin);
    const int fd = sys_open(chemin, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return;
    sys_write(fd, &ConfApp, sizeof ConfApp);
    sys_close(fd);
}
