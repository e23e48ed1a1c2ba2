#pragma once

// Every content record and request record, and the decoding and encoding of the top-level ones
// (instantiated in Codecs.cpp).

#include "app/backend/json/Json.h"
#include "app/backend/records/CategoriesIds.h"
#include "app/backend/records/HomeFeed.h"
#include "app/backend/records/LanguageText.h"
#include "app/backend/records/Requests.h"
#include "app/backend/records/Responses.h"
