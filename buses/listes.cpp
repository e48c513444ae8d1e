// Frame display lists: four rings of 1000 frames (live, live filtered, and their frozen copies
// for the paused table). The 5 ms tick appends; the UI thread filters, pauses, clears and reads.
// Each list has its own lock; a filtered list is locked before its source list.
#include <cstdio>
#include <cstring>
#include <mutex>

#include "buses/canlin.h"

namespace {

// Received frames are kept in rings whose oldest entry is at pos and newest at (pos + n - 1)
// modulo Maxelement. A batch enters the live ring first, then its matching frames enter the
// filtered one. Choosing a filter rebuilds both filtered rings from their sources, and pausing
// copies the live pair into the frozen pair. The readers go through ListeAffichee, which picks one
// ring from the pause and filter settings, while nouveauelement tells them that the table needs a
// refresh.
struct Liste {
    TRAMECAN trames[Maxelement];
    int n = 0;                    // frames held
    int pos = 0;                  // ring index of the oldest frame
    std::mutex mutexglobal;       // guards this list's frames, n and pos
    std::atomic<int> nouveauelement{0};
};

// typefiltre1 records the filter of the last rebuild, and while it is filtreoff batches are
// ignored; filtreaffiche is the test applied to the frames of each new batch.
struct Listefiltre : Liste {
    uint32_t ID_CAN_FILTRE = 0;
    Voieentree voieentreefiltre = aucune;
    cantypefiltretabaff typefiltre1 = filtreoff;
    // Copy of filtreafftrame for the 5 ms appends (the record's field belongs to the UI thread).
    cantypefiltretabaff filtreaffiche = filtreoff;
};

Liste listetramecan;
Liste listetramecanpause;
Listefiltre listetramecanfiltre;
Listefiltre listetramecanpausefiltre;

bool Garde(const TRAMECAN& t, cantypefiltretabaff type, uint32_t id, Voieentree bus) {
    switch (type) {
    case filtreidcan: return t.ID_Can == id;
    case filtrevoieentree: return t.voieentree == bus;
    case doublefiltre: return t.ID_Can == id && t.voieentree == bus;
    // filtreoff lands here too and keeps nothing, so a filtered ring stops growing once its filter
    // is switched off.
    default: return false;
    }
}

// One frame at the newest end (lock held).
void Pousser(Liste& l, const TRAMECAN& t) {
    // A full ring drops its oldest frame. With 1000 slots, n = 1000 and pos = 0, pos becomes 1 and
    // the new frame goes to slot (1000 + 1 - 1) % 1000 = 0, the one just freed.
    if (l.n >= Maxelement) l.pos = (l.pos + 1) % Maxelement;
    else ++l.n;
    l.trames[(l.n + l.pos - 1) % Maxelement] = t;
}

void Vider(Liste& l) {
    std::lock_guard<std::mutex> g(l.mutexglobal);
    l.n = l.pos = 0;
}

// Rebuild of a filtered list from its source, oldest to newest.
void Reconstruire(Listefiltre& f, Liste& source, cantypefiltretabaff type, uint32_t id, Voieentree bus) {
    Vider(f);
    std::lock_guard<std::mutex> gf(f.mutexglobal);
    std::lock_guard<std::mutex> gs(source.mutexglobal);
    f.typefiltre1 = type;
    f.ID_CAN_FILTRE = id;
    f.voieentreefiltre = bus;
    for (int k = 0; k < source.n; ++k) {
        const TRAMECAN& t = source.trames[(source.pos + k) % Maxelement];
        if (Garde(t, type, id, bus)) Pousser(f, t);
    }
}

void CopierListe(Liste& dst, Liste& src) {
    // The whole array is copied with its pos, so slots keep their places. The caller holds both
    // locks; the filter settings of a Listefiltre are not copied here.
    std::memcpy(dst.trames, src.trames, sizeof dst.trames);
    dst.n = src.n;
    dst.pos = src.pos;
    dst.nouveauelement.store(src.nouveauelement.load());
}

Liste& ListeAffichee(std::unique_lock<std::mutex>* verrou) {
    const bool pause = ConfigCANLIN.Afftramepause != 0;
    const bool filtre = ConfigCANLIN.filtreafftrame != filtreoff;
    Liste& l = pause ? (filtre ? static_cast<Liste&>(listetramecanpausefiltre) : listetramecanpause)
                     : (filtre ? static_cast<Liste&>(listetramecanfiltre) : listetramecan);
    // The lock is handed to the caller so that it outlasts this function and covers the caller's
    // reads; a null verrou is for callers that touch only the atomic flag.
    if (verrou) *verrou = std::unique_lock<std::mutex>(l.mutexglobal);
    return l;
}

}  // namespace

void T_FENETRE_CANTABTRAMEAJOUTTRAMESDEB(const TRAMECAN* frames, int count) {
    if (count < 0) return;
    {
        Liste& l = listetramecan;
        std::lock_guard<std::mutex> g(l.mutexglobal);
        // A batch at least as long as the ring replaces it whole: only its last Maxelement frames
        // are kept, with the oldest back at slot 0.
        if (count >= Maxelement) {
            std::memcpy(l.trames, frames + (count - Maxelement), sizeof l.trames);
            l.pos = 0;
            l.n = Maxelement;
        } else if (count > 0) {
            // The copy is split where the ring wraps. With 1000 slots, n = 1000, pos = 995 and
            // count = 10, five frames go to slots 995 to 999 and five to 0 to 4; n reaches 1010,
            // so pos becomes 1005 % 1000 = 5 and n returns to 1000.
            const int w = (l.n + l.pos) % Maxelement;
            const int premiers = count < Maxelement - w ? count : Maxelement - w;
            std::memcpy(&l.trames[w], frames, sizeof(TRAMECAN) * static_cast<size_t>(premiers));
            std::memcpy(&l.trames[0], frames + premiers, sizeof(TRAMECAN) * static_cast<size_t>(count - premiers));
            l.n += count;
            if (l.n > Maxelement) {
                l.pos = (l.pos + l.n - Maxelement) % Maxelement;
                l.n = Maxelement;
            }
        }
    }
    listetramecan.nouveauelement.store(1);
    // Called after the live lock is released: a rebuild locks the filtered list first and then the
    // live one, so nesting them the other way here could deadlock.
    T_FENETRE_CANTABTRAMEAJOUT1TRAMEDEBFILTRE(frames, count);
}

void T_FENETRE_CANTABTRAMEAJOUT1TRAMEDEBFILTRE(const TRAMECAN* frames, int count) {
    Listefiltre& f = listetramecanfiltre;
    {
        std::lock_guard<std::mutex> g(f.mutexglobal);
        if (f.typefiltre1 == filtreoff) return;
        const cantypefiltretabaff type = f.filtreaffiche;
        for (int k = 0; k < count; ++k)
            if (Garde(frames[k], type, f.ID_CAN_FILTRE, f.voieentreefiltre)) Pousser(f, frames[k]);
    }
    f.nouveauelement.store(1);
}

void T_FENETRE_CANTABTRAMEFILTRE(cantypefiltretabaff type, uint32_t id, Voieentree bus) {
    ConfigCANLIN.filtreafftrame = type;
    // No batch is ever appended to the frozen lists, so their flags are raised here to make a
    // paused table show the new filter.
    listetramecanpause.nouveauelement.store(1);
    listetramecanpausefiltre.nouveauelement.store(1);
    {
        std::lock_guard<std::mutex> g(listetramecanfiltre.mutexglobal);
        listetramecanfiltre.ID_CAN_FILTRE = id;
        listetramecanfiltre.voieentreefiltre = bus;
        listetramecanfiltre.filtreaffiche = type;
    }
    // Switching the filter off needs no rebuild, since ListeAffichee then returns the unfiltered
    // rings.
    if (type == filtreoff) return;
    Reconstruire(listetramecanfiltre, listetramecan, type, id, bus);
    Reconstruire(listetramecanpausefiltre, listetramecanpause, type, id, bus);
}

void T_FENETRE_CANTABTRAMEPARAMFILTRE(cantypefiltretabaff* type, uint32_t* id, Voieentree* bus) {
    std::lock_guard<std::mutex> g(listetramecanfiltre.mutexglobal);
    *type = ConfigCANLIN.filtreafftrame;
    *id = listetramecanfiltre.ID_CAN_FILTRE;
    *bus = listetramecanfiltre.voieentreefiltre;
}

// The frozen copies are taken under the locks (copy, then source), so no batch lands half in them.
void T_FENETRE_CANTABTRAMEPAUSE(int on) {
    ConfigCANLIN.Afftramepause = on;
    // Only the value 1 takes a new snapshot; with 0 the display goes back to the live lists and
    // the old copies stay until the next pause.
    if (on != 1) return;
    {
        std::lock_guard<std::mutex> gd(listetramecanpause.mutexglobal);
        std::lock_guard<std::mutex> gs(listetramecan.mutexglobal);
        CopierListe(listetramecanpause, listetramecan);
    }
    std::lock_guard<std::mutex> gf(listetramecanpausefiltre.mutexglobal);
    std::lock_guard<std::mutex> gs(listetramecanfiltre.mutexglobal);
    CopierListe(listetramecanpausefiltre, listetramecanfiltre);
    // The filter settings travel with the frames, so the frozen list still says which filter
    // produced its content.
    listetramecanpausefiltre.ID_CAN_FILTRE = listetramecanfiltre.ID_CAN_FILTRE;
    listetramecanpausefiltre.voieentreefiltre = listetramecanfiltre.voieentreefiltre;
    listetramecanpausefiltre.typefiltre1 = listetramecanfiltre.typefiltre1;
}

void T_FENETRE_CANTABTRAMELECT(int start, int count, TRAMECAN* out) {
    if (count < 1) return;
    std::unique_lock<std::mutex> verrou;
    Liste& l = ListeAffichee(&verrou);
    for (int j = 0; j < count; ++j) {
        // Position 1 is the newest frame and l.n the oldest. With 1000 slots, n = 1000 and pos =
        // 5, position 1 reads slot 4 and position 1000 reads slot 5.
        const int position = start + j;
        if (position >= 1 && position <= l.n) {
            out[j] = l.trames[((l.n + l.pos - position) % Maxelement + Maxelement) % Maxelement];
        } else {
            // Rows outside the list get a zeroed frame, whose ID_Can of 0 makes
            // T_FENETRE_CANAFFTRAMECAN return an empty text.
            std::memset(&out[j], 0, sizeof out[j]);
            out[j].voieentree = aucune;
        }
    }
}

int T_FENETRE_CANTABTRAMENOUVEAUELEMENT() {
    // Reading and clearing are one atomic step, so a flag raised by the tick meanwhile is either
    // returned now or kept for the next call.
    return ListeAffichee(nullptr).nouveauelement.exchange(0) ? 1 : 0;
}

int T_FENETRE_CANTABTRAMENELEMENT() {
    std::unique_lock<std::mutex> verrou;
    return ListeAffichee(&verrou).n;
}

void T_FENETRE_CANTABTRAMESUP() { Vider(listetramecan); }
void T_FENETRE_CANTABTRAMESUPFILTRE() { Vider(listetramecanfiltre); }
void T_FENETRE_CANTABTRAMESUPPAUSE() { Vider(listetramecanpause); }
void T_FENETRE_CANTABTRAMESUPPAUSEFILTRE() { Vider(listetramecanpausefiltre); }

void T_FENETRE_CANTABTRAMEINIT() {
    T_FENETRE_CANTABTRAMESUP();
    T_FENETRE_CANTABTRAMESUPFILTRE();
    T_FENETRE_CANTABTRAMESUPPAUSE();
    T_FENETRE_CANTABTRAMESUPPAUSEFILTRE();
    ConfigCANLIN.filtreafftrame = filtreoff;
    for (Listefiltre* f : {&listetramecanfiltre, &listetramecanpausefiltre}) {
        std::lock_guard<std::mutex> g(f->mutexglobal);
        f->ID_CAN_FILTRE = 0;
        f->voieentreefiltre = aucune;
        f->typefiltre1 = filtreoff;
        f->filtreaffiche = filtreoff;
    }
}

void T_FENETRE_CANAFFTRAMECAN(char* text, const TRAMECAN* frame, int full) {
    // text needs at least 45 bytes, and 129 when full is 1, because 64 data bytes give 128 digits
    // and the terminator.
    std::memset(text, 0, 45);
    if (frame->ID_Can == 0) return;
    const int l = frame->longdata > 64 ? 64 : static_cast<int>(frame->longdata);
    // The short form shows the first and last 8 bytes: 16 digits, the two slashes, then 16 digits,
    // which puts the terminator at index 34.
    if (full != 1 && l > 20) {
        tabhextotabchar(frame->datacan, text, 8);
        std::memcpy(text + 16, "//", 2);
        tabhextotabchar(frame->datacan + l - 8, text + 18, 8);
        text[34] = 0;
        return;
    }
    tabhextotabchar(frame->datacan, text, l);
    text[2 * l] = 0;
}

uint32_t tabchartoint(const char* text) {
    uint32_t v = 0;
    for (int i = 0; i < 8 && text[i] != 0; ++i) {
        const char c = text[i];
        // '0' needs no branch because d starts at 0; any character that is not a hex digit also
        // shifts in a 0. "1A3" gives 0x1A3, that is 419.
        uint32_t d = 0;
        if (c >= '1' && c <= '9') d = static_cast<uint32_t>(c - '0');
        else if (c >= 'A' && c <= 'F') d = static_cast<uint32_t>(c - 'A' + 10);
        else if (c >= 'a' && c <= 'f') d = static_cast<uint32_t>(c - 'a' + 10);
        v = v << 4 | d;
    }
    return v;
}
