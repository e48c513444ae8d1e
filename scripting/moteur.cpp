// Script engines of the function channels: building a slot, running every slot on a sample row
// with its time limit, releasing slots, the batch build of all slots and the error log.
//
// Threads: builds run on the main thread (editor, set-up loads) or the start-up thread; rows run
// on the fast thread (real-time calculated channels) and on the main thread (displays, files,
// paper). verrou serialises the rows against the swap and release of slots. While it is held
// nothing is built, allocated or written to the log: a build makes the new slot aside and swaps
// it in; what a row has to log or release is parked in fixed records and done by
// SUITE_SCRIPTS once the row has let the lock go.
#include "scripting/moteur.h"

#include <atomic>
#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "core/compteurs.h"
#include "core/type.h"
#include "core/varconf.h"
#include "platform/calllog.h"
#include "platform/clock.h"
#include "platform/sysio.h"
#include "scripting/etat_scripts.h"
#include "scripting/services.h"

std::mutex verrou;   // guards the slots (moteur, ctx) against swap and release, and Suite
uint16_t* TableauTravail = nullptr;
asIScriptEngine* moteur[24];
asIScriptContext* ctx[24];
asIScriptModule* module[24];
asIScriptFunction* fonction_principale[24];
uint32_t timeOut[24];
std::atomic<char> Aborted[24];
std::atomic<char> Script_ErreurCompilation[24];
char ErrDemFonctions[24];
char ErreurDeCompilation = 0;
int retour_erreur = 0;
char DejaInit = 0;
char Entree_Script = PREMIERE_VOIE_FONCTION;
char* erreur_compilation = nullptr;

void (*CrochetScript)(uint16_t* row) = nullptr;

namespace {

// Deadline of a slot's run: sample time and the platform clock, whichever passes first.
struct tChrono {
    uint32_t limite;   // timeGetTime units
    int64_t debut;     // MonoMicros at the start of the run
};
tChrono Chrono[24];

// What a row leaves for SUITE_SCRIPTS (written under verrou, fixed size).
struct tSuite {
    bool tempsDepasse;
    uint32_t limite;
    uint32_t fin;
    bool exception;
    int ligne;
    char texte[160];
    bool preparation;
    asIScriptContext* ctxALiberer;
    asIScriptEngine* moteurALiberer;
};
tSuite Suite[24];
bool SuiteEnAttente = false;
// One exception line per build of a slot.
bool ExceptionNotee[24];

std::mutex verrouLog;   // guards fichier_erreurs
FILE* fichier_erreurs = nullptr;
// Builds are serialised: the message callback reads the build in progress.
std::mutex verrouBuild;   // guards ModeCompilation, SlotCompilation, DiagnosticCompilation

void OUVRE_LOG(const char* mode) {
    std::lock_guard<std::mutex> l(verrouLog);
    if (fichier_erreurs != nullptr) sys_fclose(fichier_erreurs);
    fichier_erreurs = sys_fopen(cFichierErreursScript, mode);
}

void Script_Time_Out(asIScriptContext* c, void* p) {
    const tChrono* t = static_cast<const tChrono*>(p);
    // Signed differences: the 32-bit wrap of the script time does not end a run.
    const bool tempsEchantillons = static_cast<int32_t>(timeGetTime() - t->limite) > 0;
    if (tempsEchantillons || MonoMicros() - t->debut >= cTempsMaxScriptMicros) c->Abort();
}

void LIBERE(asIScriptContext* c, asIScriptEngine* e) {
    if (c != nullptr) c->Release();
    if (e != nullptr) e->ShutDownAndRelease();
}

// Detaches slot i (caller holds verrou); the caller releases what it returns outside the lock.
void DETACHE(int i, asIScriptContext** c, asIScriptEngine** e) {
    *c = ctx[i];
    *e = moteur[i];
    ctx[i] = nullptr;
    moteur[i] = nullptr;
    module[i] = nullptr;
    fonction_principale[i] = nullptr;
}

void PREPARE_BIBLIOTHEQUE() {
    static std::once_flag une;
    std::call_once(une, [] { asPrepareMultithread(); });
    DejaInit = 1;
}

}  // namespace

uint32_t timeGetTime() { return static_cast<uint32_t>(CompteurScript.load(std::memory_order_relaxed) / 5); }

void LOG_SCRIPT(const char* line) {
    std::lock_guard<std::mutex> l(verrouLog);
    if (fichier_erreurs == nullptr) fichier_erreurs = sys_fopen(cFichierErreursScript, "a+");
    if (fichier_erreurs == nullptr) return;
    std::fputs(line, fichier_erreurs);
    std::fflush(fichier_erreurs);
}

void execute_script() {
    if (TableauTravail == nullptr) return;
    // Test seam: a test's hook stands for the scripts.
    if (CrochetScript != nullptr) {
        CrochetScript(TableauTravail);
        return;
    }
    if (Config.OnOffPap.ValiditeFonction != 1 || Config.NombreFonctionsActives <= 0) return;
    const int n = Config.NombreFonctionsActives > 24 ? 24 : Config.NombreFonctionsActives;
    for (int i = 0; i < n; ++i) {
        if (fonction_principale[i] == nullptr || moteur[i] == nullptr || ctx[i] == nullptr) continue;
        retour_erreur = ctx[i]->Prepare(fonction_principale[i]);
        if (retour_erreur < 0) {
            Suite[i].preparation = true;
            SuiteEnAttente = true;
            return;
        }
        timeOut[i] = timeGetTime() + cTempsMaxScript;
        Chrono[i].limite = timeOut[i];
        Chrono[i].debut = MonoMicros();
        const int r = ctx[i]->Execute();
        if (r == asEXECUTION_ABORTED) {
            tSuite& s = Suite[i];
            s.tempsDepasse = true;
            s.limite = timeOut[i];
            s.fin = static_cast<uint32_t>(CompteurTempsGraphe.load(std::memory_order_relaxed) / 5);
            asIScriptContext* c;
            asIScriptEngine* e;
            DETACHE(i, &c, &e);
            // A slot stopped twice before SUITE_SCRIPTS ran cannot happen: it is gone now.
            s.ctxALiberer = c;
            s.moteurALiberer = e;
            Aborted[i].store(1);
            EtatScript[i] = 1;
            SuiteEnAttente = true;
        } else if (r == asEXECUTION_EXCEPTION && !ExceptionNotee[i]) {
            ExceptionNotee[i] = true;
            tSuite& s = Suite[i];
            s.exception = true;
            s.ligne = ctx[i]->GetExceptionLineNumber() - 1;
            const char* t = ctx[i]->GetExceptionString();
            std::snprintf(s.texte, sizeof s.texte, "%s", t != nullptr ? t : "");
            SuiteEnAttente = true;
        }
    }
}

void SUITE_SCRIPTS() {
    tSuite locales[24];
    {
        std::lock_guard<std::mutex> l(verrou);
        if (!SuiteEnAttente) return;
        std::memcpy(locales, Suite, sizeof Suite);
        std::memset(Suite, 0, sizeof Suite);
        SuiteEnAttente = false;
    }
    for (int i = 0; i < 24; ++i) {
        const tSuite& s = locales[i];
        char ligne[256];
        if (s.preparation) LOG_SCRIPT("Impossible de preparer le contexte\n");
        if (s.exception) {
            std::snprintf(ligne, sizeof ligne, "Exception dans le script F%c, ligne %d : %s\n", 'A' + i, s.ligne,
                          s.texte);
            LOG_SCRIPT(ligne);
        }
        if (s.tempsDepasse) {
            std::snprintf(ligne, sizeof ligne, "Temps à ne pas dépasser : %ld, Temps de fin %ld Ecart : %ld\n",
                          static_cast<long>(s.limite), static_cast<long>(s.fin),
                          static_cast<long>(s.fin) - static_cast<long>(s.limite));
            LOG_SCRIPT(ligne);
            LIBERE(s.ctxALiberer, s.moteurALiberer);
            OUVRE_LOG("a+");
        }
    }
}

void quit_moteur_script(char i) {
    VKR_PROBE("quit_moteur_script");   // noted for the checks of the set-up loads
    if (i < 0 || i >= 24) return;
    if (ctx[static_cast<int>(i)] == nullptr && moteur[static_cast<int>(i)] == nullptr) return;
    asIScriptContext* c;
    asIScriptEngine* e;
    DETACHE(i, &c, &e);
    LIBERE(c, e);
    EtatScript[static_cast<int>(i)] = 0;
}

void ARRET_SCRIPT_EN_COURS() {
    for (int i = 0; i < 24; ++i) {
        asIScriptContext* c;
        asIScriptEngine* e;
        {
            std::lock_guard<std::mutex> l(verrou);
            DETACHE(i, &c, &e);
            EtatScript[i] = 1;
        }
        LIBERE(c, e);
    }
    SUITE_SCRIPTS();
}

namespace {

// Builds the module of slot i on engine e; 0 or -1.
int compile_script(asIScriptEngine* e, int i, asIScriptModule** mod, tOn_Off_7381_1* sources) {
    CALCUL_NOMS_SCRIPT();
    const std::string source = Script_Preprocesseur(SOURCE_SCRIPT(i), i, sources) + "}";
    char nom[8], section[24];
    std::snprintf(nom, sizeof nom, "%d", i);
    std::snprintf(section, sizeof section, "instructions%d", i);
    *mod = e->GetModule(nom, asGM_ALWAYS_CREATE);
    if (*mod == nullptr || (*mod)->AddScriptSection(section, source.c_str(), source.size()) < 0) {
        LOG_SCRIPT("Echec de l'ajout de la section script\n");
        return -1;
    }
    if ((*mod)->Build() < 0) {
        LOG_SCRIPT("Echec lors de la construction du script \n");
        return -1;
    }
    return 0;
}

}  // namespace

// Build in progress, read by the message callback (gestion_erreur).
char ModeCompilation = 0;
int SlotCompilation = 0;
bool DiagnosticCompilation = false;

void Init_Moteur(char mode) {
    std::lock_guard<std::mutex> build(verrouBuild);
    PREPARE_BIBLIOTHEQUE();
    OUVRE_LOG("w+");
    const int i = Entree_Script - PREMIERE_VOIE_FONCTION;
    if (i < 0 || i >= 24) return;
    ModeCompilation = mode;
    SlotCompilation = i;
    DiagnosticCompilation = false;

    asIScriptEngine* e = asCreateScriptEngine(ANGELSCRIPT_VERSION);
    if (e == nullptr) {
        LOG_SCRIPT("Impossible de creer le moteur de script\n");
        return;
    }
    e->SetEngineProperty(asEP_BUILD_WITHOUT_LINE_CUES, 1);
    e->SetEngineProperty(asEP_AUTO_GARBAGE_COLLECT, 1);
    e->SetEngineProperty(asEP_MAX_STACK_SIZE, cPileScript);
    e->SetEngineProperty(asEP_MAX_CALL_STACK_SIZE, cAppelsScript);
    e->SetMessageCallback(asFUNCTION(gestion_erreur), &ModeCompilation, asCALL_CDECL);
    const int r = definition_fonctions(e);
    assert(r >= 0 && "script interface registration");
    (void)r;

    tOn_Off_7381_1 sources;
    {
        std::lock_guard<std::mutex> l(verrou);
        sources = EnregistrementScript[i];
    }
    asIScriptModule* mod = nullptr;
    asIScriptContext* c = nullptr;
    asIScriptFunction* f = nullptr;
    if (compile_script(e, i, &mod, &sources) < 0) {
        LOG_SCRIPT("Echec lors de la compilation du script \n");
    } else if ((c = e->CreateContext()) == nullptr) {
        LOG_SCRIPT("Impossible de creer le contexte d'execution\n");
    } else {
        if (c->SetLineCallback(asFUNCTION(Script_Time_Out), &Chrono[i], asCALL_CDECL) < 0)
            LOG_SCRIPT("Impossible d'initialiser la fonction de time out\n");
        f = mod->GetFunctionByDecl("void main()");
        if (f == nullptr) LOG_SCRIPT("Probleme d'intialisation de la fonction principale\n");
    }

    asIScriptContext* ancienCtx;
    asIScriptEngine* ancienMoteur;
    {
        std::lock_guard<std::mutex> l(verrou);
        DETACHE(i, &ancienCtx, &ancienMoteur);
        moteur[i] = e;
        ctx[i] = c;
        module[i] = mod;
        fonction_principale[i] = f;
        EnregistrementScript[i] = sources;
        ExceptionNotee[i] = false;
    }
    LIBERE(ancienCtx, ancienMoteur);
}

void LANCEMENT_TOUS_SCRIPTS() {
    VKR_PROBE("LANCEMENT_TOUS_SCRIPTS");   // noted for the checks of the set-up loads
    if (Config.OnOffPap.ValiditeFonction != 1 || Config.Valid_Epa_1000 == 1 || Config.NombreFonctionsActives <= 0)
        return;
    const int n = Config.NombreFonctionsActives > 24 ? 24 : Config.NombreFonctionsActives;
    for (int i = 0; i < n; ++i) {
        Entree_Script = static_cast<char>(PREMIERE_VOIE_FONCTION + i);
        Init_Moteur(1);
        if (erreur_compilation != nullptr) {
            ++ErreurDeCompilation;
            ErrDemFonctions[i] = 1;
            std::free(erreur_compilation);
            erreur_compilation = nullptr;
        } else if (!DiagnosticCompilation) {
            std::lock_guard<std::mutex> l(verrou);
            EtatScript[i] = 1;
        }
    }
}

void FIN_THREAD_SCRIPT() {
    if (DejaInit) asThreadCleanup();
}

void CAL_VALFONC_ALL(uint16_t* row) {
    {
        std::lock_guard<std::mutex> lock(verrou);
        TableauTravail = row;
        execute_script();
        TableauTravail = nullptr;
    }
    SUITE_SCRIPTS();
}
