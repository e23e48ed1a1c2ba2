#pragma once

// SpriteTags lives with the other resource names.
#include "app/core/ResourcePaths.h"
