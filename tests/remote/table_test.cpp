// The remote command table compiled from its data file: record, keyword, type and argument
// counts, headers, the records that share a header, and the channel keyword conversions.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "remote/commandes.h"
#include "remote/table_itf.h"
#include "remote/var_itf.h"
#include "remote_fixture.h"

namespace {

// Builds a record's header by joining its keywords with ':'. A number 0 ends the list early, which
// also keeps the null entry 0 of DicMotCle from being appended. Keyword 1 is the empty word, so a
// record with that one alone gives an empty header.
std::string Entete(const tMessage_Interf* rec) {
    std::string h;
    for (int i = 0; i < 3 && rec->NumMotCle[i] != 0; ++i) {
        if (i > 0) h += ':';
        h += DicMotCle[rec->NumMotCle[i]];
    }
    return h;
}

TEST(RemoteTable, CountsOfRecordsKeywordsTypesAndArguments) {
    std::map<int, int> types;
    std::map<int, int> nbArgs;
    std::set<std::string> entetes;
    std::set<int> motsUtilises;
    for (int n = 0; n < NB_MESSAGE_ITF; ++n) {
        const tMessage_Interf* rec = Liste_Message_Itf[n];
        ASSERT_NE(rec, nullptr) << n;
        ++types[rec->TypeMess];
        ++nbArgs[rec->NbArgument];
        const std::string h = Entete(rec);
        // Empty headers are left out, so h[0] below has a character to read.
        if (!h.empty()) entetes.insert(h);
        for (int i = 0; i < 3 && rec->NumMotCle[i] != 0; ++i)
            if (rec->NumMotCle[i] != 1) motsUtilises.insert(rec->NumMotCle[i]);
    }
    EXPECT_EQ(DicMotCle[0], nullptr);
    EXPECT_STREQ(DicMotCle[1], "");
    for (int k = 1; k < NB_MOT_CLE; ++k) EXPECT_NE(DicMotCle[k], nullptr) << k;
    EXPECT_EQ(motsUtilises.size(), 168u);
    // Both tallies add up to the same 214 records: 53 + 89 + 29 + 20 + 23 by type, 49 + 95 + 44 +
    // 20 + 1 + 2 + 2 + 1 by argument count. A record added to the data file changes one entry in
    // each.
    EXPECT_EQ(types, (std::map<int, int>{{0, 53}, {1, 89}, {2, 29}, {128, 20}, {130, 23}}));
    EXPECT_EQ(nbArgs, (std::map<int, int>{{0, 49}, {1, 95}, {2, 44}, {3, 20}, {4, 1}, {5, 2}, {6, 2}, {7, 1}}));
    EXPECT_EQ(entetes.size(), 187u);
    int etoiles = 0;
    for (const std::string& h : entetes) etoiles += h[0] == '*';
    EXPECT_EQ(etoiles, 27);
    for (const char* inutilise : {"ONOFf", "Mes_COEF_DT", "LOGCOLOR", "TEXTe", "SENsor", "TypGra", "VIDE"}) {
        bool present = false;
        // The search starts at 2 because entry 0 is null, which cannot become a std::string, and
        // entry 1 is the empty word.
        for (int k = 2; k < NB_MOT_CLE; ++k) present = present || std::string(DicMotCle[k]) == inutilise;
        EXPECT_TRUE(present) << inutilise;
    }
}

TEST(RemoteTable, RecordIndicesNamedByHandlers) {
    const std::map<int, std::string> attendus = {
        {cMessVALID_Rep, "VALid"},       {cMessALARME_Rep, "ALArm:DEF"},   {cMessTRIG, "TRIG"},
        {cMessSTART, "START"},           {cMessSTART_MANual, "START:MANual"}, {cMessSTART_DATe, "START:DATe"},
        {cMessSTOP_LENGth, "STOP:LENGth"}, {cMessSTOP_AUTO, "STOP:AUTO"},  {cMessMEMBloc_Rep, "MEMBloc"},
        {cMessRECord_Rep, "RECord"},     {cMessPLOTRec_Rep, "PLOTRec"},    {cMessSTAtus_Rep, ""},
        {cMessIDN, "*IDN"},              {cMessOPT, "*OPT"},              {cMessOPC, "*OPC"},
        {cMessUPGrade_Rep, "UPGrade"},   {cMessERSTAtus_Rep, ""},          {cMessPASSW, "*PASSW"}};
    for (const auto& [n, h] : attendus) EXPECT_EQ(Entete(Liste_Message_Itf[n]), h) << n;
    // The reply records of the shared headers come after the record the parser matches.
    EXPECT_EQ(Liste_Message_Itf[cMessRECord_Rep]->TypeMess, 2);
    EXPECT_EQ(Liste_Message_Itf[cMessMEMBloc_Rep]->NbArgument, 2);
}

class RemoteTableSearch : public RemoteTest {};

TEST_F(RemoteTableSearch, FirstRecordOfASharedHeaderWinsAndTheLastRecordIsNeverSearched) {
    // COEFf with two arguments: record 38, not 39.
    Executer("COEF A,1.5\n");
    EXPECT_EQ(NumMess_Itf, 38);
    Executer("TEXT 3,'abc'\n");
    EXPECT_EQ(NumMess_Itf, 203);
    Executer("RECORD ?\n");
    EXPECT_EQ(NumMess_Itf, 103);
    PrendreReponse();
}

TEST_F(RemoteTableSearch, ChannelKeywords) {
    auto index = [](const char* mot) {
        for (int k = 0; k < NB_MOT_VOIE; ++k)
            if (std::string(MotCleVoie[k]) == mot) return k;
        return -1;
    };
    EXPECT_EQ(MotCleVoie[NB_MOT_VOIE], nullptr);
    EXPECT_EQ(index("A3"), 75);
    EXPECT_EQ(index("FA"), 145);
    EXPECT_EQ(index("LOG"), 169);
    EXPECT_EQ(index("ALL"), 0);
    EXPECT_EQ(index("G50"), 219);
    struct Cas {
        const char* mot;
        int voie;
        int decal;
    };
    // Boards of 6, 12 and 12 channels.
    for (const Cas& c : {Cas{"ALL", cVoieToutes, -1}, Cas{"1", 0, 0}, Cas{"72", 71, 0}, Cas{"A3", 2, 72},
                         Cas{"A7", cVoieInexistante, 72}, Cas{"B1", 6, 72}, Cas{"C1", 18, 72}, Cas{"C12", 29, 72},
                         Cas{"D1", cVoieInexistante, 72}, Cas{"FA", 72, -1}, Cas{"FX", 95, -1},
                         Cas{"LOG", cVoieLogiqueItf, -1}, Cas{"G1", 30, -1}, Cas{"G42", 71, -1},
                         Cas{"G43", cVoieInexistante, -1}}) {
        // 5 is neither 0 nor 72, so a matching value afterwards was set by the conversion itself.
        DecalNombreVoie = 5;
        // Boards A, B and C start at channels 0, 6 and 18, so C12 is 18 + 11 = 29 and A7 does not
        // exist. G1 takes the first channel after the boards, 30, and G42 is 30 + 41 = 71; G43
        // would reach 72, which belongs to FA.
        EXPECT_EQ(INV_CAL_Mess_NumVoie(index(c.mot)), c.voie) << c.mot;
        if (c.decal >= 0) {
            EXPECT_EQ(DecalNombreVoie, c.decal) << c.mot;
        }
    }
    // The result counts 12 places per board whatever its size: channel 6 is B1, so 1 * 12 + 0 =
    // 12, and channel 18 is C1, so 2 * 12 + 0 = 24. Channel 80, past the 72 board places, comes
    // back unchanged.
    EXPECT_EQ(CALCUL_Mess_NumVoie(6), 12);
    EXPECT_EQ(CALCUL_Mess_NumVoie(18), 24);
    EXPECT_EQ(CALCUL_Mess_NumVoie(80), 80);
    char mot[8];
    // DecalNombreVoie chooses the spelling: with 72, channel 18 is written by board; with 0, by
    // its number counted from 1. Channel 73 keeps its letters even with 0.
    DecalNombreVoie = 72;
    MOT_VOIE_REMOTE(mot, sizeof mot, 18);
    EXPECT_STREQ(mot, "C1");
    DecalNombreVoie = 0;
    MOT_VOIE_REMOTE(mot, sizeof mot, 18);
    EXPECT_STREQ(mot, "19");
    MOT_VOIE_REMOTE(mot, sizeof mot, 73);
    EXPECT_STREQ(mot, "FB");
}

}  // namespace
