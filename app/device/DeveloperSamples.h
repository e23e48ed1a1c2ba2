#pragma once

#include "app/backend/records/Records.h"

namespace ovf::developer_samples {

// The developer view's sample content, built in code so that it opens without asking the content API.
// Its pictures and videos point at the content service the app is configured for.
constexpr const char* INTERACTIVE_VIDEO_ID = "3f9a6d21-5c8e-4b7a-9e12-6d4c0b8a7f35";
constexpr const char* DEV_INTERACTIVE_VIDEO_ID = "7b1e4c2a-9d3f-4e8b-a6c5-0f2d8e91b3a7";

// One complete recipe: texts, category, difficulty, rating, pictures, two parts with ingredients and
// steps, the episode, tags, the shopping list text and two suggested recipes; skipLoadingData set.
Ref<Recipe> SampleRecipe();
// A video page with a title, a description, an image without address and an interactive video,
// processed and with skipLoadingData set.
Ref<Page> VideoPage();
// The address of a plain (not interactive) sample video.
std::string RegularVideoUrl();

}  // namespace ovf::developer_samples
