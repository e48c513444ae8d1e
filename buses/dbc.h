// Model of one CAN database file (DBC text format) and its reader: nodes, value tables, messages
// with their signals, environment variables, comments, attribute definitions and values, value
// maps, signal value types and signal groups. Strings are malloc'ed, NUL-terminated and owned by
// the record that holds them (null = absent); lists are singly linked cells in file order.
// Main thread only: one file is read at a time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

typedef int64_t number_t;

// One cell of a singly linked list of owned items.
template <class T>
struct dbc_cell {
    T* item;
    dbc_cell* next;
};

struct string_list_t {
    char* string;
    string_list_t* next;
};

struct val_map_entry_t {
    uint32_t index;
    char* value;
};
typedef dbc_cell<val_map_entry_t> val_map_t;

enum value_type_t { vt_integer = 0, vt_float = 1, vt_string = 2, vt_enum = 3, vt_hex = 4 };

union value_union_t {
    int32_t int_val;
    double double_val;
    char* string_val;
    char* enum_val;
    uint32_t hex_val;
};

struct attribute_value_t {
    value_type_t value_type;
    value_union_t value;
};

struct attribute_t {
    char* name;
    attribute_value_t* value;
};
typedef dbc_cell<attribute_t> attribute_list_t;

enum object_type_t {
    ot_network = 0, ot_node = 1, ot_message = 2, ot_signal = 3, ot_envvar = 4,
    ot_node_signal = 5, ot_node_message = 6
};
enum attribute_object_class_t { aoc_object = 0, aoc_relation = 1 };

struct attribute_definition_t {
    object_type_t object_type;
    char* name;
    value_type_t value_type;
    union {
        struct { int32_t min, max; } int_range;
        struct { double min, max; } double_range;
        struct { uint32_t min, max; } hex_range;
        string_list_t* enum_list;
    } range;
    value_union_t default_value;
};
typedef dbc_cell<attribute_definition_t> attribute_definition_list_t;

struct node_t {
    char* name;
    char* comment;
    attribute_list_t* attribute_list;
};
typedef dbc_cell<node_t> node_list_t;

struct valtable_t {
    char* name;
    char* comment;
    val_map_t* val_map;
};
typedef dbc_cell<valtable_t> valtable_list_t;

enum mux_t { m_signal = 0, m_multiplexor = 1, m_multiplexed = 2 };
enum signal_val_type_t { svt_integer = 0, svt_float = 1, svt_double = 2 };

struct signal_t {
    char* name;
    mux_t mux_type;
    uint32_t mux_value;
    uint16_t bit_start;     // 16 bits: CAN FD signals lie past bit 255
    uint16_t bit_len;
    uint8_t endianess;      // digit after '@': 1 little-endian, 0 big-endian
    uint8_t signedness;     // 0 '+', 1 '-'
    double scale, offset, min, max;
    signal_val_type_t signal_val_type;
    char* unit;
    string_list_t* receiver_list;
    char* comment;
    attribute_list_t* attribute_list;
    val_map_t* val_map;
};
typedef dbc_cell<signal_t> signal_list_t;

struct message_t {
    uint32_t id;            // as written; bit 31 is the extended-identifier flag
    char* name;
    uint8_t len;
    char* sender;
    signal_list_t* signal_list;
    char* comment;
    attribute_list_t* attribute_list;
    string_list_t* transmitter_list;
};
typedef dbc_cell<message_t> message_list_t;

enum envtype_t { et_integer = 0, et_float = 1, et_string = 2, et_data = 3 };
enum accesstype_t { at_unrestricted = 0, at_readonly = 1, at_writeonly = 2, at_readwrite = 3 };

struct envvar_t {
    char* name;
    envtype_t envtype;
    accesstype_t access;
    uint32_t min, max;
    char* unit;
    uint32_t initial;
    uint32_t index;
    string_list_t* node_list;
    val_map_t* val_map;
    char* comment;
};
typedef dbc_cell<envvar_t> envvar_list_t;

// References into the model; only the name and the value are owned.
struct attribute_rel_t {
    char* name;
    attribute_value_t* attribute_value;
    node_t* node;
    message_t* message;
    signal_t* signal;
};
typedef dbc_cell<attribute_rel_t> attribute_rel_list_t;

struct signal_group_t {
    uint32_t id;
    char* name;
    string_list_t* signal_name_list;
};
typedef dbc_cell<signal_group_t> signal_group_list_t;

struct network_t {
    attribute_list_t* attribute_list;
    char* comment;
};

struct dbc_t {
    char* filename;
    char* version;
    node_list_t* node_list;
    valtable_list_t* valtable_list;
    message_list_t* message_list;
    envvar_list_t* envvar_list;
    attribute_rel_list_t* attribute_rel_list;
    attribute_definition_list_t* attribute_definition_list;
    signal_group_list_t* signal_group_list;
    network_t* network;
};

// ---- Reader ----

// Reads a DBC file (standard input for a null path). Returns a new model, or null when the file
// cannot be read or does not parse; the diagnostics go to standard error and into RapportDbc.
dbc_t* dbc_read_file(const char* path);
// Releases a model and everything it owns (null accepted).
void dbc_free(dbc_t* model);

// Outcome of the last load, for the DBC window.
enum tEtatRapportDbc { rapportDbcOk = 0, rapportDbcOuverture = 1, rapportDbcSyntaxe = 2, rapportDbcMemoire = 3 };
struct tRapportDbc {
    tEtatRapportDbc etat;
    int ligne;              // line of the syntax error
    char fichier[256];      // path read
    char texte[32];         // "syntax error" or "memory exhausted"
    char symbole[100];      // text of the token at the error (cut)
};
extern tRapportDbc RapportDbc;

// ---- Model helpers (also used while parsing) ----

// Concatenation of a and b in a new string; both are released. a when b is null, b when a is null.
char* string_merge(char* a, char* b);
// Appends {name, value} to the list, adapting the value to the object attribute definition of that
// name in the model being built. Returns the list head.
attribute_list_t* attribute_append(attribute_list_t* list, char* name, attribute_value_t* value);
// Prints "Error in line %d '%s', symbol '%s'" and records the report.
void yyerror(const char* text);

// ---- Scanner (exposed for its tests) ----

enum tJetonDbc {
    jdFin = 0,
    jdMotCle = 256,     // texte holds the keyword
    jdAcces,            // DUMMY_NODE_VECTORn, nombre = n
    jdIdent,
    jdChaine,           // texte between the quotes; nul when empty
    jdNombre,
    jdReel,
    jdCaractere,        // texte holds the character
};
struct tJetonLu {
    tJetonDbc type;
    std::string texte;
    bool nul;
    number_t nombre;
    double reel;
    int ligne;
};
// Scans a text into its tokens (the end token last).
std::vector<tJetonLu> dbc_scanner_texte(const std::string& texte);
