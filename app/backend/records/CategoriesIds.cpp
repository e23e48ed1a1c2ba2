/*
 * Supplies the fixed set of icon ids; the list is empty until Init runs, and running Init again
 * replaces it with the same ids.
 */
#include "app/backend/records/CategoriesIds.h"

namespace ovf {

void CategoriesIds::Init() {
  availableCategoryIDs_ = {"bakvideos",   "bakhacks", "bakgemak",   "vrijvan", "glutenvrij", "hoogstgewaardeerd",
                           "brood",       "cake",     "halloween",  "hartig",  "kerst",      "koekjes",
                           "oudennieuw",  "pasen",    "sinterklaas", "taart",  "valentijn",  "verjaardag"};
}

}  // namespace ovf
