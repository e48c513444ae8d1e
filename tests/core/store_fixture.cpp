// Configuration-store test fixture.
#include "store_fixture.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "acquisition/board_slots.h"
#include "core/config_store.h"
#include "core/variable.h"
#include "platform/calllog.h"
#include "platform/sysio.h"

void StoreTest::SetUp() {
    TempRootTest::SetUp();
    ResetStore();
}

void StoreTest::TearDown() {
    ResetStore();
    SetSyncEnabled(true);
    TempRootTest::TearDown();
}

void StoreTest::ResetStore() {
    LIBERER_CONF_MAP();
    std::memset(&Config, 0, sizeof Config);
    std::memset(&SavConfig, 0, sizeof SavConfig);
    std::memset(&ConfBase, 0, sizeof ConfBase);
    std::memset(&SavConfBase, 0, sizeof SavConfBase);
    std::memset(Script, 0, sizeof Script);
    std::memset(NbVoieParCarte, 0, sizeof NbVoieParCarte);
    ErreurFichierConfig = 0;
    Appel_Auxil_Sauve_Global.store(0);
    NbErrSav.store(0);
    DemandeReinitialisation.store(0);
    ClearFaultRules();
    ClearLastMsync();
    ClearCalls();
    SetSyncEnabled(false);
}

std::vector<uint8_t> StoreTest::Lire(const std::string& systemPath) {
    std::ifstream f(host(systemPath.c_str()), std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

bool StoreTest::Existe(const std::string& systemPath) {
    std::ifstream f(host(systemPath.c_str()), std::ios::binary);
    return f.good();
}

void StoreTest::Ecrire(const std::string& systemPath, const std::vector<uint8_t>& bytes) {
    std::ofstream f(host(systemPath.c_str()), std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> StoreTest::FichierCnf(char vers, uint8_t scriptByte) {
    std::vector<uint8_t> f(LONGUEUR_FICHIER_CNF, 0);
    f[0] = 33;
    f[2] = static_cast<uint8_t>(vers);
    const int32_t marque = 0x00123456;   // CouleurVoie[1]
    std::memcpy(&f[4184 + 4], &marque, 4);
    f[16214] = 3;       // NombreFonctionsActives
    f[10480] = 7;       // VitessePrinc
    f[16996] = 0x66;    // FinConfig
    std::memset(&f[LONGUEUR_IMAGE_CONFIG], scriptByte, LONGUEUR_SCRIPTS);
    return f;
}
