// DBC reader: the parser over the scanner's tokens, the statements' meaning applied to the model
// being built, the lookups it uses, and the load report. The sections of a file come in a fixed
// order; the first syntax error ends the load, and a model is returned only when the whole file
// parsed. Lists are built with loops (no depth limit), so large valid files load. Main thread
// only: the parse state is global.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <new>
#include <string>
#include <unistd.h>
#include <unordered_map>

#include "buses/dbc.h"
#include "buses/dbc_internal.h"
#include "buses/dbc_model.h"
#include "platform/sysio.h"

// Builds a linked model of nodes, messages, signals and attributes from DBC text in a single pass.
// dbc_read_file loads the text, points Etat at a tEtatLecture on its own stack and runs
// Analyseur::fichier, whose section methods pull tokens from the scanner and hang records on the
// model. Later sections find earlier records through the tables in Etat, so a declaration must be
// parsed before the statements that refer to it. A syntax error fills RapportDbc through yyerror,
// then unwinds as an exception to dbc_read_file, which frees the partial model.
tRapportDbc RapportDbc;

namespace {

// Carries no data because yyerror has already stored the details in RapportDbc when it is thrown.
// dbc_read_file also throws it after reporting a memory failure during the parse, so both cases
// share one cleanup path.
struct ErreurSyntaxe {};

// Lookup tables over the model being built (first record in file order wins).
struct tEtatLecture {
    // The tables below borrow pointers into this model and own nothing. They die with the
    // tEtatLecture, while the model goes on to the caller.
    dbc_t* modele = nullptr;
    tScannerDbc* scanner = nullptr;
    std::unordered_map<std::string, node_t*> noeuds;
    std::unordered_map<std::string, envvar_t*> variables;
    std::unordered_map<uint32_t, message_t*> messages;
    std::unordered_map<std::string, signal_t*> signaux;      // key: id, '\0', name
    // Index 0 holds the definitions for plain objects and index 1 those for relations, so one name
    // can exist in both without a clash.
    std::unordered_map<std::string, attribute_definition_t*> definitions[2];
};
// Non-null only while dbc_read_file runs. The public lookups test it and find nothing outside a
// load.
tEtatLecture* Etat = nullptr;

// Zeroed memory is part of the contract: a new record starts with null strings, null lists and
// zero numbers, so it can be freed at any stage of its parsing.
void* alloue(size_t n) {
    void* p = std::calloc(1, n);
    if (!p) throw std::bad_alloc();
    return p;
}

// Meant for plain C structures, since no constructor runs on the zeroed bytes.
template <class T>
T* nouveau() { return static_cast<T*>(alloue(sizeof(T))); }

// Takes a length because token text is a slice of the file buffer. The extra byte holds the
// terminator, and the result is released with std::free.
char* copie(const char* s, size_t n) {
    char* r = static_cast<char*>(std::malloc(n + 1));
    if (!r) throw std::bad_alloc();
    std::memcpy(r, s, n);
    r[n] = 0;
    return r;
}

// These deleters let the parser hold C allocations in unique_ptr, so an exception between two
// tokens frees what has not yet been handed to the model.
struct LibereTexte { void operator()(char* p) const { std::free(p); } };
struct LibereValeur { void operator()(attribute_value_t* p) const { attribute_value_free(p); } };
struct LibereMap { void operator()(val_map_t* p) const { val_map_free(p); } };
struct LibereListe { void operator()(string_list_t* p) const { string_list_free(p); } };
typedef std::unique_ptr<char, LibereTexte> Texte;
typedef std::unique_ptr<attribute_value_t, LibereValeur> Valeur;
typedef std::unique_ptr<val_map_t, LibereMap> Map;
typedef std::unique_ptr<string_list_t, LibereListe> Liste;

// The key is the raw bytes of the identifier followed by the name. The identifier has a fixed
// width, so the name's start is unambiguous, and zero bytes inside it do no harm because
// std::string keeps its length.
std::string cleSignal(uint32_t id, const char* nom) {
    std::string k(reinterpret_cast<const char*>(&id), sizeof id);
    k += nom;
    return k;
}

// Appends a cell at the end of a list through its tail pointer.
template <class C>
struct Queue {
    // Address of the link to fill next: the list head at first, then the next field of the last
    // cell. Each append therefore costs the same however long the list is.
    C** fin;
    // Walks to the end of a list that already has cells, so appending never cuts it off.
    explicit Queue(C** tete) : fin(tete) { while (*fin) fin = &(*fin)->next; }
    template <class T>
    void ajoute(T* item) {
        C* c = nouveau<C>();
        c->item = item;
        *fin = c;
        fin = &c->next;
    }
};

// The string list keeps its text directly in the cell, hence a separate type. Unlike Queue, it
// expects an empty list, since the constructor does not walk to the end.
struct QueueTextes {
    string_list_t** fin;
    explicit QueueTextes(string_list_t** tete) : fin(tete) {}
    void ajoute(Texte t) {
        string_list_t* c = nouveau<string_list_t>();
        // The text is released only after the cell exists; if that allocation throws, the Texte
        // still owns the string and frees it.
        c->string = t.release();
        *fin = c;
        fin = &c->next;
    }
};

// Recursive-descent parser with one token of lookahead. The helpers test the current token, raise
// an error on a mismatch and advance only once it has been accepted, so a section method can
// decide what follows by looking at j().
class Analyseur {
public:
    // Loads the first token at once, because each test reads the current token without fetching
    // one.
    explicit Analyseur(tScannerDbc& s) : s_(s) { s_.suivant(); }
    void fichier();

private:
    tScannerDbc& s_;
    const tJetonBrut& j() const { return s_.jeton; }

    // Reports before throwing, while the scanner still stands on the offending token. Being
    // noreturn, it also lets valeur() end a chain of cases without leaving its result unset.
    [[noreturn]] void erreur() {
        yyerror("syntax error");
        throw ErreurSyntaxe();
    }
    bool estMot(int k) const { return j().type == jdMotCle && j().motcle == k; }
    // The length test matters because debut points into the file text, where more characters
    // follow the token.
    bool estCar(char c) const { return j().type == jdCaractere && j().longueur == 1 && *j().debut == c; }
    void mot(int k) { if (!estMot(k)) erreur(); s_.suivant(); }
    void car(char c) { if (!estCar(c)) erreur(); s_.suivant(); }
    number_t nombre() {
        if (j().type != jdNombre) erreur();
        // The value is copied before suivant(), which replaces the token.
        const number_t v = j().nombre;
        s_.suivant();
        return v;
    }
    Texte ident() {
        if (j().type != jdIdent) erreur();
        Texte t(copie(j().debut, j().longueur));
        s_.suivant();
        return t;
    }
    Texte chaine() {
        if (j().type != jdChaine) erreur();
        // The token includes its two quotes: "km" has length 4 and yields the 2 characters after
        // the first quote. An empty string has length 2 and yields null, so every user of chaine()
        // must accept a null text.
        Texte t(j().longueur > 2 ? copie(j().debut + 1, j().longueur - 2) : nullptr);
        s_.suivant();
        return t;
    }
    // NUM, DBL or NAN as a double.
    double valeur() {
        double v;
        if (j().type == jdNombre) v = static_cast<double>(j().nombre);
        else if (j().type == jdReel) v = j().reel;
        else if (estMot(kNAN)) v = std::nan("");
        else erreur();
        s_.suivant();
        return v;
    }
    // Attribute value: a number, a string or a double.
    Valeur valeurAttribut() {
        // Allocated first and held by a Valeur, so an error in the middle of the value releases
        // it.
        Valeur v(nouveau<attribute_value_t>());
        if (j().type == jdNombre) {
            v->value_type = vt_integer;
            // The number is narrowed to 32 bits and tagged as an integer here; attribute_append
            // later adapts it to the type that the attribute's definition declares.
            v->value.int_val = static_cast<int32_t>(j().nombre);
            s_.suivant();
        } else if (j().type == jdReel) {
            v->value_type = vt_float;
            v->value.double_val = j().reel;
            s_.suivant();
        } else if (j().type == jdChaine) {
            v->value_type = vt_string;
            v->value.string_val = chaine().release();
        } else {
            erreur();
        }
        return v;
    }
    // { NUM STR } up to ';' (consumed).
    Map carte() {
        // Pairs are kept in file order. For 1 "On" 0 "Off" ; the list holds index 1, then index 0,
        // and a lone semicolon gives a null map.
        Map m;
        val_map_t** fin = nullptr;
        val_map_t* tete = nullptr;
        fin = &tete;
        try {
            while (j().type == jdNombre) {
                const uint32_t index = static_cast<uint32_t>(nombre());
                Texte t = chaine();
                val_map_entry_t* e = nouveau<val_map_entry_t>();
                e->index = index;
                e->value = t.release();
                // Plain calloc rather than nouveau: the entry is not linked to anything yet, so it
                // has to be freed by hand here before the exception leaves.
                val_map_t* c = static_cast<val_map_t*>(std::calloc(1, sizeof(val_map_t)));
                if (!c) {
                    std::free(e->value);
                    std::free(e);
                    throw std::bad_alloc();
                }
                c->item = e;
                *fin = c;
                fin = &c->next;
            }
            car(';');
        } catch (...) {
            // Until the final reset the cells belong to the raw head pointer, which no destructor
            // releases.
            val_map_free(tete);
            throw;
        }
        m.reset(tete);
        return m;
    }
    // ID { ',' ID }
    Liste identsVirgule() {
        // At least one identifier is required, and a comma must be followed by another. The raw
        // head is freed on an exception, as in carte().
        string_list_t* tete = nullptr;
        try {
            QueueTextes q(&tete);
            q.ajoute(ident());
            while (estCar(',')) {
                s_.suivant();
                q.ajoute(ident());
            }
        } catch (...) {
            string_list_free(tete);
            throw;
        }
        return Liste(tete);
    }

    void entete();
    void tablesValeurs();
    void messages();
    void signal(message_t* msg, Queue<signal_list_t>& q);
    void emetteurs();
    void variables();
    void commentaires();
    void definitions();
    void defauts();
    void valeursAttributs();
    void relations();
    void cartes();
    void typesValeurs();
    void groupes();
};

// Relies on Etat being set and does not test it, which holds because only the parser can call it
// from this unnamed namespace.
message_t* message_find(uint32_t id) {
    auto it = Etat->messages.find(id);
    return it == Etat->messages.end() ? nullptr : it->second;
}

}  // namespace

// The match is exact and case-sensitive. The node returned still belongs to the model.
node_t* node_find(const char* name) {
    if (!Etat || !name) return nullptr;
    auto it = Etat->noeuds.find(name);
    return it == Etat->noeuds.end() ? nullptr : it->second;
}

envvar_t* envvar_find(const char* name) {
    if (!Etat || !name) return nullptr;
    auto it = Etat->variables.find(name);
    return it == Etat->variables.end() ? nullptr : it->second;
}

// A signal name is unique only within its message, so both parts of the key are needed. The lookup
// builds the same key as the insertion in signal().
signal_t* signal_find(uint32_t id, const char* name) {
    if (!Etat || !name) return nullptr;
    auto it = Etat->signaux.find(cleSignal(id, name));
    return it == Etat->signaux.end() ? nullptr : it->second;
}

// Definitions for environment variables are not entered in these tables, so asking for one by name
// returns null, unless a definition of another kind has the same name.
attribute_definition_t* attribute_definition_find(const char* name, attribute_object_class_t aoc) {
    if (!Etat || !name) return nullptr;
    auto& table = Etat->definitions[aoc == aoc_relation ? 1 : 0];
    auto it = table.find(name);
    return it == table.end() ? nullptr : it->second;
}

// Takes ownership of name and value, converts the value to the defined type where a rule exists,
// and returns the list head, which the caller must store back because it changes when the list was
// empty. The cell goes at the end, so file order is kept.
attribute_list_t* attribute_append(attribute_list_t* list, char* name, attribute_value_t* value) {
    Texte garde(name);
    Valeur gardeValeur(value);
    // Needs the definitions section to have been parsed already. Without a definition the value is
    // stored with the type it was written in.
    const attribute_definition_t* def = attribute_definition_find(name, aoc_object);
    if (def && value && value->value_type != def->value_type) {
        if (value->value_type == vt_integer && def->value_type == vt_float) {
            // The value field is written before the type tag, while the tag still says which field
            // holds the source.
            value->value.double_val = static_cast<double>(value->value.int_val);
            value->value_type = vt_float;
        } else if (value->value_type == vt_integer && def->value_type == vt_hex) {
            value->value.hex_val = static_cast<uint32_t>(value->value.int_val);
            value->value_type = vt_hex;
        } else if (value->value_type == vt_integer && def->value_type == vt_enum) {
            // the index of the enumeration text
        } else if (value->value_type == vt_float && def->value_type == vt_integer) {
            std::printf("%lf -> ", value->value.double_val);
            // Rounds to the nearest integer, halves away from zero: 2.5 becomes 3 and -2.5 becomes
            // -3. The value before and after is printed, since this conversion can lose
            // information.
            value->value.int_val = static_cast<int32_t>(std::lround(value->value.double_val));
            std::printf("%d\n", value->value.int_val);
            value->value_type = vt_integer;
        } else {
            // The mismatch is only reported: the value keeps its own type and is still appended,
            // so readers must go by value_type and not by the definition.
            std::fprintf(stderr, "error: unhandled type conversion: %d->%d\n", value->value_type,
                         def->value_type);
        }
    }
    attribute_t* a = nouveau<attribute_t>();
    attribute_list_t* cellule = static_cast<attribute_list_t*>(std::calloc(1, sizeof(attribute_list_t)));
    if (!cellule) {
        std::free(a);
        throw std::bad_alloc();
    }
    // Ownership moves only after both allocations have succeeded; before this point the two guards
    // free the name and the value on an exception.
    a->name = garde.release();
    a->value = gardeValeur.release();
    cellule->item = a;
    if (!list) return cellule;
    attribute_list_t* l = list;
    while (l->next) l = l->next;
    l->next = cellule;
    return list;
}

// Writes the error to stderr and into RapportDbc. The exact text "memory exhausted" selects the
// memory state and any other text the syntax state, so callers must spell it that way.
void yyerror(const char* text) {
    const tJetonBrut* jeton = Etat && Etat->scanner ? &Etat->scanner->jeton : nullptr;
    const int ligne = Etat && Etat->scanner ? Etat->scanner->ligne : 0;
    // Built from pointer and length, as the token is a slice of the file text.
    const std::string symbole = jeton ? std::string(jeton->debut, jeton->longueur) : std::string();
    std::fprintf(stderr, "Error in line %d '%s', symbol '%s'\n", ligne, text, symbole.c_str());
    RapportDbc.etat = std::strcmp(text, "memory exhausted") == 0 ? rapportDbcMemoire : rapportDbcSyntaxe;
    RapportDbc.ligne = ligne;
    std::snprintf(RapportDbc.texte, sizeof RapportDbc.texte, "%s", text);
    std::snprintf(RapportDbc.symbole, sizeof RapportDbc.symbole, "%s", symbole.c_str());
}

namespace {

// The calls follow the order in which the sections must appear. An absent section is simply
// skipped, because each section loop ends at the first token that is not its keyword.
void Analyseur::fichier() {
    entete();
    tablesValeurs();
    messages();
    emetteurs();
    variables();
    // The size statement is checked for form and then dropped; nothing in the model keeps it.
    while (estMot(kENVVAR_DATA_)) {
        s_.suivant();
        ident();
        car(':');
        nombre();
        car(';');
    }
    commentaires();
    definitions();
    defauts();
    valeursAttributs();
    relations();
    cartes();
    typesValeurs();
    groupes();
    // A section out of order is caught here: no loop takes its keyword, so the parse stops on a
    // token that is not the end.
    if (j().type != jdFin) erreur();
}

void Analyseur::entete() {
    dbc_t* m = Etat->modele;
    mot(kVERSION);
    // Null when the version string is empty.
    m->version = chaine().release();
    mot(kNS_);
    car(':');
    // The names listed after NS_ are keywords to the scanner as well, so they have to be skipped
    // by value. BS_ is left out of the list, which is how the loop knows where to stop.
    static const int ignores[] = {
        kNS_DESC_, kCM_, kBA_DEF_, kBA_, kVAL_, kCAT_DEF_, kCAT_, kFILTER, kBA_DEF_DEF_, kEV_DATA_,
        kENVVAR_DATA_, kSGTYPE_, kSGTYPE_VAL_, kBA_DEF_SGTYPE_, kBA_SGTYPE_, kSIG_TYPE_REF_, kVAL_TABLE_,
        kSIG_GROUP_, kSIG_VALTYPE_, kSIGTYPE_VALTYPE_, kBO_TX_BU_, kBA_DEF_REL_, kBA_REL_, kBA_DEF_DEF_REL_,
        kBU_SG_REL_, kBU_EV_REL_, kBU_BO_REL_, kSG_MUL_VAL_};
    for (;;) {
        bool ignore = false;
        if (j().type == jdMotCle)
            for (int k : ignores) ignore = ignore || j().motcle == k;
        if (!ignore) break;
        s_.suivant();
    }
    mot(kBS_);
    car(':');
    mot(kBU_);
    car(':');
    Queue<node_list_t> q(&m->node_list);
    while (j().type == jdIdent) {
        node_t* n = nouveau<node_t>();
        // Linked before its name is read, so dbc_free reaches the node if the next token is wrong.
        // The other list records follow the same order.
        q.ajoute(n);
        n->name = ident().release();
        // emplace leaves an existing entry alone: with two nodes of one name both stay in the
        // list, but lookups return the first.
        Etat->noeuds.emplace(n->name, n);
    }
}

void Analyseur::tablesValeurs() {
    Queue<valtable_list_t> q(&Etat->modele->valtable_list);
    while (estMot(kVAL_TABLE_)) {
        s_.suivant();
        valtable_t* v = nouveau<valtable_t>();
        // The table is in the model before its map is parsed; an error inside carte() frees the
        // unfinished map there and the table with the model.
        q.ajoute(v);
        v->name = ident().release();
        v->val_map = carte().release();
    }
}

void Analyseur::messages() {
    Queue<message_list_t> q(&Etat->modele->message_list);
    while (estMot(kBO_)) {
        s_.suivant();
        message_t* msg = nouveau<message_t>();
        q.ajoute(msg);
        msg->id = static_cast<uint32_t>(nombre());
        msg->name = ident().release();
        car(':');
        // Stored in 8 bits, so a larger number in the file is reduced modulo 256.
        msg->len = static_cast<uint8_t>(nombre());
        msg->sender = ident().release();
        // Registered before its signals are parsed, under the identifier that they also use in
        // their own keys.
        Etat->messages.emplace(msg->id, msg);
        // A new tail for each message, as every message has its own signal list.
        Queue<signal_list_t> qs(&msg->signal_list);
        while (estMot(kSG_)) signal(msg, qs);
    }
}

void Analyseur::signal(message_t* msg, Queue<signal_list_t>& q) {
    // Skips SG_, which the loop in messages() has tested but not consumed.
    s_.suivant();
    signal_t* sg = nouveau<signal_t>();
    q.ajoute(sg);
    sg->name = ident().release();
    Etat->signaux.emplace(cleSignal(msg->id, sg->name), sg);
    if (j().type == jdIdent) {
        Texte indicateur = ident();
        // The optional word before the colon gives the multiplexing role: M marks the selector,
        // and m3 marks a signal present when the selector is 3, with strtoul reading the digits
        // after the m. A word with another first letter is accepted and ignored.
        if (indicateur.get()[0] == 'M') {
            sg->mux_type = m_multiplexor;
        } else if (indicateur.get()[0] == 'm') {
            sg->mux_type = m_multiplexed;
            sg->mux_value = static_cast<uint32_t>(std::strtoul(indicateur.get() + 1, nullptr, 10));
        }
    }
    car(':');
    sg->bit_start = static_cast<uint16_t>(nombre());
    car('|');
    sg->bit_len = static_cast<uint16_t>(nombre());
    car('@');
    sg->endianess = static_cast<uint8_t>(nombre());
    // The sign character follows the byte-order digit, as in 0|16@1+ for an unsigned signal
    // starting at bit 0 with 16 bits.
    if (estCar('+')) sg->signedness = 0;
    else if (estCar('-')) sg->signedness = 1;
    else erreur();
    s_.suivant();
    car('(');
    // Scale, offset and limits go through valeur(), so whole numbers, reals and NAN are all
    // accepted.
    sg->scale = valeur();
    car(',');
    sg->offset = valeur();
    car(')');
    car('[');
    sg->min = valeur();
    car('|');
    sg->max = valeur();
    car(']');
    sg->unit = chaine().release();
    // The receiver list needs at least one name. Names are kept as text and are not checked
    // against the node table.
    sg->receiver_list = identsVirgule().release();
}

void Analyseur::emetteurs() {
    while (estMot(kBO_TX_BU_)) {
        s_.suivant();
        const uint32_t id = static_cast<uint32_t>(nombre());
        car(':');
        // The statement is parsed to its semicolon before the message is looked up, so an unknown
        // identifier costs one message on stderr and parsing continues with the next statement.
        Liste l = identsVirgule();
        car(';');
        message_t* msg = message_find(id);
        if (!msg) {
            std::fprintf(stderr, "error: message %d not found\n", static_cast<int>(id));
            continue;
        }
        // A second statement for the same message replaces the first list, so the old one must be
        // freed here.
        string_list_free(msg->transmitter_list);
        msg->transmitter_list = l.release();
    }
}

void Analyseur::variables() {
    Queue<envvar_list_t> q(&Etat->modele->envvar_list);
    while (estMot(kEV_)) {
        s_.suivant();
        envvar_t* e = nouveau<envvar_t>();
        q.ajoute(e);
        e->name = ident().release();
        car(':');
        e->envtype = static_cast<envtype_t>(nombre());
        car('[');
        e->min = static_cast<uint32_t>(nombre());
        car('|');
        e->max = static_cast<uint32_t>(nombre());
        car(']');
        e->unit = chaine().release();
        e->initial = static_cast<uint32_t>(nombre());
        e->index = static_cast<uint32_t>(nombre());
        // The access type is a token kind of its own; the scanner delivers its code in the number
        // field.
        if (j().type != jdAcces) erreur();
        e->access = static_cast<accesstype_t>(j().nombre);
        s_.suivant();
        e->node_list = identsVirgule().release();
        car(';');
        // Registered only once the whole statement is valid; until then the list alone refers to
        // the variable.
        Etat->variables.emplace(e->name, e);
    }
}

// The token after CM_ selects the target: a string at once means the network, otherwise a keyword
// names the kind of object. Comments for an unknown object are reported and dropped without ending
// the load.
void Analyseur::commentaires() {
    dbc_t* m = Etat->modele;
    while (estMot(kCM_)) {
        s_.suivant();
        if (j().type == jdChaine) {
            Texte t = chaine();
            car(';');
            // release() hands over the text and the result replaces the old pointer, so several
            // comments for one object go through string_merge in file order.
            m->network->comment = string_merge(m->network->comment, t.release());
        } else if (estMot(kEV_)) {
            s_.suivant();
            Texte nom = ident();
            Texte t = chaine();
            car(';');
            envvar_t* e = envvar_find(nom.get());
            if (e) e->comment = string_merge(e->comment, t.release());
            else std::fprintf(stderr, "error: environment variable %s not found\n", nom.get());
        } else if (estMot(kBU_)) {
            s_.suivant();
            Texte nom = ident();
            Texte t = chaine();
            car(';');
            node_t* n = node_find(nom.get());
            if (n) n->comment = string_merge(n->comment, t.release());
            else std::fprintf(stderr, "error: node %s not found\n", nom.get());
        } else if (estMot(kBO_)) {
            s_.suivant();
            const uint32_t id = static_cast<uint32_t>(nombre());
            Texte t = chaine();
            car(';');
            message_t* msg = message_find(id);
            if (msg) msg->comment = string_merge(msg->comment, t.release());
            else std::fprintf(stderr, "error: message %d not found\n", static_cast<int>(id));
        } else if (estMot(kSG_)) {
            s_.suivant();
            const uint32_t id = static_cast<uint32_t>(nombre());
            Texte nom = ident();
            Texte t = chaine();
            car(';');
            signal_t* sg = signal_find(id, nom.get());
            if (sg) sg->comment = string_merge(sg->comment, t.release());
            else std::fprintf(stderr, "error: signal %d (%s) not found\n", static_cast<int>(id), nom.get());
        } else {
            erreur();
        }
    }
}

void Analyseur::definitions() {
    Queue<attribute_definition_list_t> q(&Etat->modele->attribute_definition_list);
    while (estMot(kBA_DEF_) || estMot(kBA_DEF_REL_)) {
        // Network is the default because such a definition has no object keyword: the name string
        // comes directly after BA_DEF_.
        object_type_t objet = ot_network;
        if (estMot(kBA_DEF_)) {
            s_.suivant();
            if (estMot(kBU_)) objet = ot_node;
            else if (estMot(kBO_)) objet = ot_message;
            else if (estMot(kSG_)) objet = ot_signal;
            else if (estMot(kEV_)) objet = ot_envvar;
            // Only consumes a token when it was one of the object keywords; otherwise it is
            // already the name.
            if (objet != ot_network) s_.suivant();
        } else {
            s_.suivant();
            if (estMot(kBU_SG_REL_)) objet = ot_node_signal;
            else if (estMot(kBU_BO_REL_)) objet = ot_node_message;
            else erreur();
            s_.suivant();
        }
        attribute_definition_t* d = nouveau<attribute_definition_t>();
        q.ajoute(d);
        d->object_type = objet;
        d->name = chaine().release();
        if (estMot(kINT)) {
            s_.suivant();
            // value_type is set before the range is read, so that a release after an error knows
            // which member of the range is in use.
            d->value_type = vt_integer;
            d->range.int_range.min = static_cast<int32_t>(nombre());
            d->range.int_range.max = static_cast<int32_t>(nombre());
        } else if (estMot(kFLOAT)) {
            s_.suivant();
            d->value_type = vt_float;
            d->range.double_range.min = valeur();
            d->range.double_range.max = valeur();
        } else if (estMot(kSTRING)) {
            s_.suivant();
            d->value_type = vt_string;
        } else if (estMot(kENUM)) {
            s_.suivant();
            d->value_type = vt_enum;
            // The texts keep their file order, which matters because an integer attribute value of
            // this type is an index into them.
            QueueTextes qt(&d->range.enum_list);
            qt.ajoute(chaine());
            while (estCar(',')) {
                s_.suivant();
                qt.ajoute(chaine());
            }
        } else if (estMot(kHEX)) {
            s_.suivant();
            d->value_type = vt_hex;
            d->range.hex_range.min = static_cast<uint32_t>(nombre());
            d->range.hex_range.max = static_cast<uint32_t>(nombre());
        } else {
            erreur();
        }
        car(';');
        // Unnamed definitions and those of environment variables stay in the list but cannot be
        // looked up. The first of several equal names within a table wins.
        if (d->name && objet != ot_envvar) {
            const int classe = objet == ot_node_signal || objet == ot_node_message ? 1 : 0;
            Etat->definitions[classe].emplace(d->name, d);
        }
    }
}

// Gives each definition its default value, converted according to the type the definition
// declares, not the form the number has in the file. A default of an unsuitable kind is parsed and
// ignored.
void Analyseur::defauts() {
    while (estMot(kBA_DEF_DEF_) || estMot(kBA_DEF_DEF_REL_)) {
        const attribute_object_class_t classe = estMot(kBA_DEF_DEF_) ? aoc_object : aoc_relation;
        s_.suivant();
        Texte nom = chaine();
        // An empty name is null and finds nothing. The statement is still parsed to its end, to
        // keep the token stream in step.
        attribute_definition_t* d = attribute_definition_find(nom.get(), classe);
        if (j().type == jdNombre) {
            const number_t v = nombre();
            car(';');
            if (!d) continue;
            // A whole number suits three types: a default of 5 is stored as integer 5, hex 5 or
            // 5.0. The cast picks the union member that matches the tag.
            if (d->value_type == vt_integer) d->default_value.int_val = static_cast<int32_t>(v);
            else if (d->value_type == vt_hex) d->default_value.hex_val = static_cast<uint32_t>(v);
            else if (d->value_type == vt_float) d->default_value.double_val = static_cast<double>(v);
        } else if (j().type == jdReel) {
            const double v = j().reel;
            s_.suivant();
            car(';');
            if (d && d->value_type == vt_float) d->default_value.double_val = v;
        } else if (j().type == jdChaine) {
            Texte t = chaine();
            car(';');
            if (!d) {
                std::fprintf(stderr, "error: attribute %s not found\n", nom.get() ? nom.get() : "");
            } else if (d->value_type == vt_string) {
                // A repeated default replaces the earlier one, so the previous text is freed
                // first.
                std::free(d->default_value.string_val);
                d->default_value.string_val = t.release();
            } else if (d->value_type == vt_enum) {
                std::free(d->default_value.enum_val);
                d->default_value.enum_val = t.release();
            }
        } else {
            erreur();
        }
    }
}

void Analyseur::valeursAttributs() {
    dbc_t* m = Etat->modele;
    while (estMot(kBA_)) {
        s_.suivant();
        Texte nom = chaine();
        if (estMot(kBU_)) {
            s_.suivant();
            Texte noeud = ident();
            Valeur v = valeurAttribut();
            car(';');
            node_t* n = node_find(noeud.get());
            // Both pointers are released into attribute_append, which owns them from then on. When
            // the node is unknown they stay in their holders and are freed at the end of the
            // iteration.
            if (n) n->attribute_list = attribute_append(n->attribute_list, nom.release(), v.release());
            else std::fprintf(stderr, "error: node %s not found\n", noeud.get());
        } else if (estMot(kBO_)) {
            s_.suivant();
            const uint32_t id = static_cast<uint32_t>(nombre());
            Valeur v = valeurAttribut();
            car(';');
            message_t* msg = message_find(id);
            if (msg) msg->attribute_list = attribute_append(msg->attribute_list, nom.release(), v.release());
            else std::fprintf(stderr, "error: message %d not found\n", static_cast<int>(id));
        } else if (estMot(kSG_)) {
            s_.suivant();
            const uint32_t id = static_cast<uint32_t>(nombre());
            Texte signal = ident();
            Valeur v = valeurAttribut();
            car(';');
            signal_t* sg = signal_find(id, signal.get());
            if (sg) sg->attribute_list = attribute_append(sg->attribute_list, nom.release(), v.release());
            else std::fprintf(stderr, "error: signal %d (%s) not found\n", static_cast<int>(id), signal.get());
        } else {
            // No object keyword means a network attribute, so the current token must already be
            // the value.
            Valeur v = valeurAttribut();
            car(';');
            m->network->attribute_list = attribute_append(m->network->attribute_list, nom.release(), v.release());
        }
    }
}

// Keeps attributes that tie a node to a signal. This section accepts only the BU_SG_REL_ form;
// another relation keyword after the name is a syntax error.
void Analyseur::relations() {
    Queue<attribute_rel_list_t> q(&Etat->modele->attribute_rel_list);
    while (estMot(kBA_REL_)) {
        s_.suivant();
        Texte nom = chaine();
        mot(kBU_SG_REL_);
        Texte noeud = ident();
        mot(kSG_);
        const uint32_t id = static_cast<uint32_t>(nombre());
        Texte signal = ident();
        Valeur v = valeurAttribut();
        car(';');
        node_t* n = node_find(noeud.get());
        message_t* msg = message_find(id);
        signal_t* sg = signal_find(id, signal.get());
        // All three ends must exist, otherwise the statement is dropped silently and its texts are
        // freed by their holders.
        if (!n || !msg || !sg) continue;
        attribute_rel_t* r = nouveau<attribute_rel_t>();
        q.ajoute(r);
        r->name = nom.release();
        r->attribute_value = v.release();
        // Node, message and signal are borrowed from the model's own lists; only the name and the
        // value belong to the relation.
        r->node = n;
        r->message = msg;
        r->signal = sg;
    }
}

void Analyseur::cartes() {
    while (estMot(kVAL_)) {
        s_.suivant();
        // A number means a message identifier and so a signal's map; an identifier at once means
        // an environment variable.
        if (j().type == jdNombre) {
            const uint32_t id = static_cast<uint32_t>(nombre());
            Texte nom = ident();
            Map carteLue = carte();
            signal_t* sg = signal_find(id, nom.get());
            if (!sg) {
                std::fprintf(stderr, "error: signal %d (%s) not found\n", static_cast<int>(id), nom.get());
            } else if (sg->val_map) {
                // The first map is kept. The duplicate is still held by carteLue, which frees it
                // at the end of the iteration.
                std::fprintf(stderr, "error: duplicate val_map for signal %d (%s)\n", static_cast<int>(id),
                             nom.get());
            } else {
                sg->val_map = carteLue.release();
            }
        } else {
            Texte nom = ident();
            Map carteLue = carte();
            envvar_t* e = envvar_find(nom.get());
            if (!e) {
                std::fprintf(stderr, "error: environment variable %s not found\n", nom.get());
            } else if (e->val_map) {
                std::fprintf(stderr, "error: duplicate val_map for environment variable %s\n", nom.get());
            } else {
                e->val_map = carteLue.release();
            }
        }
    }
}

void Analyseur::typesValeurs() {
    while (estMot(kSIG_VALTYPE_)) {
        s_.suivant();
        const uint32_t id = static_cast<uint32_t>(nombre());
        Texte nom = ident();
        car(':');
        const number_t type = nombre();
        car(';');
        signal_t* sg = signal_find(id, nom.get());
        if (!sg) continue;
        // 1 selects float and 2 double; with another number the signal keeps the type it had,
        // which is the zero value if no earlier statement changed it.
        if (type == 1) sg->signal_val_type = svt_float;
        else if (type == 2) sg->signal_val_type = svt_double;
    }
}

void Analyseur::groupes() {
    Queue<signal_group_list_t> q(&Etat->modele->signal_group_list);
    while (estMot(kSIG_GROUP_)) {
        s_.suivant();
        signal_group_t* g = nouveau<signal_group_t>();
        q.ajoute(g);
        g->id = static_cast<uint32_t>(nombre());
        g->name = ident().release();
        // The number between the group's name and the colon is required by the syntax but not
        // stored.
        nombre();
        car(':');
        QueueTextes qt(&g->signal_name_list);
        // At least one signal name is required; the names are separated by spaces, not commas, and
        // are kept as text without a lookup.
        qt.ajoute(ident());
        while (j().type == jdIdent) qt.ajoute(ident());
        car(';');
    }
}

// Whole file into memory; false when it cannot be opened or read.
bool lireFichier(const char* path, std::string& contenu) {
    // A null path reads standard input, descriptor 0, which is then left open because this
    // function did not open it.
    const int fd = path ? sys_open(path, O_RDONLY) : 0;
    if (fd < 0) return false;
    char bloc[65536];
    bool ok = true;
    for (;;) {
        // Reads until a count of 0, so short reads from a pipe are simply appended one after the
        // other.
        const ssize_t n = sys_read(fd, bloc, sizeof bloc);
        if (n == 0) break;
        if (n < 0) { ok = false; break; }
        contenu.append(bloc, static_cast<size_t>(n));
    }
    if (path) sys_close(fd);
    return ok;
}

}  // namespace

// Returns a model that the caller owns, or null with the reason in RapportDbc. A null path reads
// standard input.
dbc_t* dbc_read_file(const char* path) {
    // Cleared at the start, so a successful load does not leave the error of an earlier one
    // visible.
    RapportDbc = tRapportDbc{};
    std::snprintf(RapportDbc.fichier, sizeof RapportDbc.fichier, "%s", path ? path : "<stdin>");
    std::string contenu;
    dbc_t* modele = nullptr;
    tEtatLecture etat;
    // Points at a local object, so each way out of the function has to reset it.
    Etat = &etat;
    try {
        if (!lireFichier(path, contenu)) {
            std::fprintf(stderr, "error: can't open the dbc file '%s' for reading\n", path ? path : "<stdin>");
            // Covers a failed read as well as a failed open, and leaves before any model exists.
            RapportDbc.etat = rapportDbcOuverture;
            Etat = nullptr;
            return nullptr;
        }
        modele = nouveau<dbc_t>();
        etat.modele = modele;
        modele->network = nouveau<network_t>();
        tScannerDbc scanner(contenu.data(), contenu.size());
        etat.scanner = &scanner;
        try {
            Analyseur a(scanner);
            a.fichier();
        } catch (const std::bad_alloc&) {
            // Reported inside this inner handler because the scanner is still alive here, so the
            // report can include the line and the symbol reached. The exception then changes type
            // to avoid a second report further out.
            yyerror("memory exhausted");
            throw ErreurSyntaxe();
        }
        // The scanner is about to go out of scope. Without this, a failed copy of the file name
        // would make yyerror read a destroyed object.
        etat.scanner = nullptr;
        modele->filename = copie(path ? path : "<stdin>", std::strlen(path ? path : "<stdin>"));
    } catch (const ErreurSyntaxe&) {
        // Releases everything linked so far, so a failed load returns null and not a partial
        // model.
        dbc_free(modele);
        modele = nullptr;
    } catch (const std::bad_alloc&) {
        yyerror("memory exhausted");
        dbc_free(modele);
        modele = nullptr;
    }
    Etat = nullptr;
    return modele;
}
