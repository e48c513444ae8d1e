// vkr-dbcdump FILE: reads a CAN database file through dbc_read_file and prints its model as one
// canonical JSON document (keys in a fixed order, doubles with 17 significant digits, NaN as the
// string "nan"). Exit status 1 when the file does not load.
#include <cmath>
#include <cstdio>
#include <string>

#include "buses/dbc.h"
#include "platform/root.h"

namespace {

std::string& out() {
    static std::string s;
    return s;
}

void texte(const char* s) {
    if (!s) { out() += "null"; return; }
    out() += '"';
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(s); *p; ++p) {
        if (*p == '"' || *p == '\\') { out() += '\\'; out() += static_cast<char>(*p); }
        else if (*p < 0x20 || *p >= 0x7F) {
            char b[8];
            std::snprintf(b, sizeof b, "\\u%04x", *p);
            out() += b;
        } else out() += static_cast<char>(*p);
    }
    out() += '"';
}
void reel(double v) {
    if (std::isnan(v)) { out() += "\"nan\""; return; }
    if (std::isinf(v)) { out() += v > 0 ? "\"inf\"" : "\"-inf\""; return; }
    char b[40];
    std::snprintf(b, sizeof b, "%.17g", v);
    out() += b;
}
void entier(long long v) { out() += std::to_string(v); }
void cle(const char* k) { out() += '"'; out() += k; out() += "\":"; }

void textes(const string_list_t* l) {
    if (!l) { out() += "[]"; return; }
    out() += '[';
    for (; l; l = l->next) { texte(l->string); if (l->next) out() += ','; }
    out() += ']';
}
void carte(const val_map_t* l) {
    if (!l) { out() += "null"; return; }
    out() += '[';
    for (; l; l = l->next) {
        out() += '['; entier(l->item->index); out() += ','; texte(l->item->value); out() += ']';
        if (l->next) out() += ',';
    }
    out() += ']';
}
void valeur(value_type_t type, const value_union_t& v) {
    switch (type) {
    case vt_integer: entier(v.int_val); break;
    case vt_float: reel(v.double_val); break;
    case vt_string: texte(v.string_val); break;
    case vt_enum: texte(v.enum_val); break;
    case vt_hex: entier(v.hex_val); break;
    }
}
void attributs(const attribute_list_t* l) {
    out() += '[';
    for (; l; l = l->next) {
        out() += '{'; cle("name"); texte(l->item->name);
        out() += ','; cle("type"); entier(l->item->value->value_type);
        out() += ','; cle("value"); valeur(l->item->value->value_type, l->item->value->value);
        out() += '}';
        if (l->next) out() += ',';
    }
    out() += ']';
}

void dump(const dbc_t* m) {
    out() += '{'; cle("version"); texte(m->version);
    out() += ','; cle("nodes"); out() += '[';
    for (const node_list_t* l = m->node_list; l; l = l->next) {
        out() += '{'; cle("name"); texte(l->item->name);
        out() += ','; cle("comment"); texte(l->item->comment);
        out() += ','; cle("attributes"); attributs(l->item->attribute_list);
        out() += '}'; if (l->next) out() += ',';
    }
    out() += "],"; cle("valtables"); out() += '[';
    for (const valtable_list_t* l = m->valtable_list; l; l = l->next) {
        out() += '{'; cle("name"); texte(l->item->name);
        out() += ','; cle("values"); carte(l->item->val_map);
        out() += '}'; if (l->next) out() += ',';
    }
    out() += "],"; cle("messages"); out() += '[';
    for (const message_list_t* l = m->message_list; l; l = l->next) {
        const message_t* g = l->item;
        out() += '{'; cle("id"); entier(g->id);
        out() += ','; cle("name"); texte(g->name);
        out() += ','; cle("len"); entier(g->len);
        out() += ','; cle("sender"); texte(g->sender);
        out() += ','; cle("comment"); texte(g->comment);
        out() += ','; cle("transmitters"); textes(g->transmitter_list);
        out() += ','; cle("attributes"); attributs(g->attribute_list);
        out() += ','; cle("signals"); out() += '[';
        for (const signal_list_t* s = g->signal_list; s; s = s->next) {
            const signal_t* x = s->item;
            out() += '{'; cle("name"); texte(x->name);
            out() += ','; cle("mux"); entier(x->mux_type);
            out() += ','; cle("mux_value"); entier(x->mux_value);
            out() += ','; cle("start"); entier(x->bit_start);
            out() += ','; cle("length"); entier(x->bit_len);
            out() += ','; cle("byte_order"); entier(x->endianess);
            out() += ','; cle("signed"); entier(x->signedness);
            out() += ','; cle("scale"); reel(x->scale);
            out() += ','; cle("offset"); reel(x->offset);
            out() += ','; cle("min"); reel(x->min);
            out() += ','; cle("max"); reel(x->max);
            out() += ','; cle("value_type"); entier(x->signal_val_type);
            out() += ','; cle("unit"); texte(x->unit);
            out() += ','; cle("receivers"); textes(x->receiver_list);
            out() += ','; cle("comment"); texte(x->comment);
            out() += ','; cle("attributes"); attributs(x->attribute_list);
            out() += ','; cle("values"); carte(x->val_map);
            out() += '}'; if (s->next) out() += ',';
        }
        out() += "]}"; if (l->next) out() += ',';
    }
    out() += "],"; cle("envvars"); out() += '[';
    for (const envvar_list_t* l = m->envvar_list; l; l = l->next) {
        const envvar_t* e = l->item;
        out() += '{'; cle("name"); texte(e->name);
        out() += ','; cle("type"); entier(e->envtype);
        out() += ','; cle("access"); entier(e->access);
        out() += ','; cle("min"); entier(e->min);
        out() += ','; cle("max"); entier(e->max);
        out() += ','; cle("unit"); texte(e->unit);
        out() += ','; cle("initial"); entier(e->initial);
        out() += ','; cle("index"); entier(e->index);
        out() += ','; cle("nodes"); textes(e->node_list);
        out() += ','; cle("values"); carte(e->val_map);
        out() += ','; cle("comment"); texte(e->comment);
        out() += '}'; if (l->next) out() += ',';
    }
    out() += "],"; cle("attribute_definitions"); out() += '[';
    for (const attribute_definition_list_t* l = m->attribute_definition_list; l; l = l->next) {
        const attribute_definition_t* d = l->item;
        out() += '{'; cle("object"); entier(d->object_type);
        out() += ','; cle("name"); texte(d->name);
        out() += ','; cle("type"); entier(d->value_type);
        out() += ','; cle("range");
        switch (d->value_type) {
        case vt_integer: out() += '['; entier(d->range.int_range.min); out() += ','; entier(d->range.int_range.max); out() += ']'; break;
        case vt_float: out() += '['; reel(d->range.double_range.min); out() += ','; reel(d->range.double_range.max); out() += ']'; break;
        case vt_hex: out() += '['; entier(d->range.hex_range.min); out() += ','; entier(d->range.hex_range.max); out() += ']'; break;
        case vt_enum: textes(d->range.enum_list); break;
        case vt_string: out() += "null"; break;
        }
        out() += ','; cle("default"); valeur(d->value_type, d->default_value);
        out() += '}'; if (l->next) out() += ',';
    }
    out() += "],"; cle("attribute_relations"); out() += '[';
    for (const attribute_rel_list_t* l = m->attribute_rel_list; l; l = l->next) {
        const attribute_rel_t* r = l->item;
        out() += '{'; cle("name"); texte(r->name);
        out() += ','; cle("node"); texte(r->node->name);
        out() += ','; cle("message"); entier(r->message->id);
        out() += ','; cle("signal"); texte(r->signal->name);
        out() += ','; cle("type"); entier(r->attribute_value->value_type);
        out() += ','; cle("value"); valeur(r->attribute_value->value_type, r->attribute_value->value);
        out() += '}'; if (l->next) out() += ',';
    }
    out() += "],"; cle("signal_groups"); out() += '[';
    for (const signal_group_list_t* l = m->signal_group_list; l; l = l->next) {
        out() += '{'; cle("id"); entier(l->item->id);
        out() += ','; cle("name"); texte(l->item->name);
        out() += ','; cle("signals"); textes(l->item->signal_name_list);
        out() += '}'; if (l->next) out() += ',';
    }
    out() += "],"; cle("network"); out() += '{'; cle("comment"); texte(m->network->comment);
    out() += ','; cle("attributes"); attributs(m->network->attribute_list);
    out() += "}}\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: vkr-dbcdump FILE\n");
        return 2;
    }
    SetRootDir("/");
    dbc_t* m = dbc_read_file(argv[1]);
    if (!m) return 1;
    dump(m);
    dbc_free(m);
    std::fwrite(out().data(), 1, out().size(), stdout);
    return 0;
}
