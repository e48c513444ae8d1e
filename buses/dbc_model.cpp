// DBC model: release of a model and of its parts, and the comment merge. Main thread only.
#include <cstdlib>
#include <cstring>

#include "buses/dbc.h"
#include "buses/dbc_model.h"

// Releases a DBC model from the leaves up and joins comment texts. dbc_free walks each list of the
// model; for most of them liberer_liste calls a function that frees what an item owns, then frees
// the item and its cell itself. The walkers save the next pointer before freeing a cell and accept
// an empty list. Values held in unions are freed according to their type tag, so the tag must
// match the member that was stored.
void string_list_free(string_list_t* l) {
    while (l) {
        string_list_t* suite = l->next;
        std::free(l->string);
        std::free(l);
        l = suite;
    }
}

// A cell without an item is accepted, and entries without a text are too, since free ignores null.
void val_map_free(val_map_t* l) {
    while (l) {
        val_map_t* suite = l->next;
        if (l->item) std::free(l->item->value);
        std::free(l->item);
        std::free(l);
        l = suite;
    }
}

// Only string and enum values own memory. For other types the union holds a number, which must not
// reach free as a pointer.
void attribute_value_free(attribute_value_t* v) {
    if (!v) return;
    if (v->value_type == vt_string) std::free(v->value.string_val);
    else if (v->value_type == vt_enum) std::free(v->value.enum_val);
    std::free(v);
}

void attribute_list_free(attribute_list_t* l) {
    while (l) {
        attribute_list_t* suite = l->next;
        if (l->item) {
            std::free(l->item->name);
            attribute_value_free(l->item->value);
        }
        std::free(l->item);
        std::free(l);
        l = suite;
    }
}

namespace {

// liberer_item frees the members only. The item itself is freed here, so a callback that also
// freed it would release it twice.
template <class T, class F>
void liberer_liste(dbc_cell<T>* l, F liberer_item) {
    while (l) {
        dbc_cell<T>* suite = l->next;
        if (l->item) liberer_item(l->item);
        std::free(l->item);
        std::free(l);
        l = suite;
    }
}

void signal_free(signal_t* s) {
    std::free(s->name);
    std::free(s->unit);
    string_list_free(s->receiver_list);
    std::free(s->comment);
    attribute_list_free(s->attribute_list);
    val_map_free(s->val_map);
}

}  // namespace

// Unlike the callbacks of liberer_liste, this frees the definition itself. The range union holds a
// list pointer only for vt_enum; for numeric types the same bytes are bounds.
void attribute_definition_free(attribute_definition_t* d) {
    if (!d) return;
    std::free(d->name);
    if (d->value_type == vt_string) std::free(d->default_value.string_val);
    if (d->value_type == vt_enum) {
        string_list_free(d->range.enum_list);
        std::free(d->default_value.enum_val);
    }
    std::free(d);
}

void dbc_free(dbc_t* m) {
    if (!m) return;
    std::free(m->filename);
    std::free(m->version);
    liberer_liste(m->node_list, [](node_t* n) {
        std::free(n->name);
        std::free(n->comment);
        attribute_list_free(n->attribute_list);
    });
    liberer_liste(m->valtable_list, [](valtable_t* v) {
        std::free(v->name);
        std::free(v->comment);
        val_map_free(v->val_map);
    });
    liberer_liste(m->message_list, [](message_t* msg) {
        std::free(msg->name);
        std::free(msg->sender);
        // Signals belong to their message, so their list goes before the message that points to
        // it.
        liberer_liste(msg->signal_list, signal_free);
        std::free(msg->comment);
        attribute_list_free(msg->attribute_list);
        string_list_free(msg->transmitter_list);
    });
    liberer_liste(m->envvar_list, [](envvar_t* e) {
        std::free(e->name);
        std::free(e->unit);
        string_list_free(e->node_list);
        val_map_free(e->val_map);
        std::free(e->comment);
    });
    // The node, message and signal pointers of a relation are borrowed. Their targets were already
    // released above, so they are neither followed nor freed here.
    liberer_liste(m->attribute_rel_list, [](attribute_rel_t* r) {
        std::free(r->name);
        attribute_value_free(r->attribute_value);
    });
    // This list has its own loop because attribute_definition_free already frees the item, which
    // liberer_liste would free again.
    for (attribute_definition_list_t* l = m->attribute_definition_list; l;) {
        attribute_definition_list_t* suite = l->next;
        attribute_definition_free(l->item);
        std::free(l);
        l = suite;
    }
    liberer_liste(m->signal_group_list, [](signal_group_t* g) {
        std::free(g->name);
        string_list_free(g->signal_name_list);
    });
    if (m->network) {
        attribute_list_free(m->network->attribute_list);
        std::free(m->network->comment);
        std::free(m->network);
    }
    std::free(m);
}

// Takes ownership of both strings, so the caller must use only the result; when one is null the
// other comes back without a copy.
char* string_merge(char* a, char* b) {
    if (!b) return a;
    if (!a) return b;
    const size_t la = std::strlen(a), lb = std::strlen(b);
    char* r = static_cast<char*>(std::malloc(la + lb + 1));
    // If memory runs out, the first text survives and the second is dropped.
    if (!r) {
        std::free(b);
        return a;
    }
    std::memcpy(r, a, la);
    // Copies the terminator of b as well: "ab" and "cd" need 5 bytes, 2 from a and 3 from b.
    std::memcpy(r + la, b, lb + 1);
    std::free(a);
    std::free(b);
    return r;
}
