// Release helpers of the DBC model's parts, shared by the reader and the model.
#pragma once

#include "buses/dbc.h"

void string_list_free(string_list_t* l);
void val_map_free(val_map_t* l);
void attribute_value_free(attribute_value_t* v);
void attribute_list_free(attribute_list_t* l);
void attribute_definition_free(attribute_definition_t* d);
