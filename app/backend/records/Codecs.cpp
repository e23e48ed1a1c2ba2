// Every record type, instantiated once here for decoding and encoding, so that their users need only
// app/backend/json/Json.h and not the JSON library's headers.

#include "app/backend/json/JsonRead.h"
#include "app/backend/json/JsonWrite.h"
#include "app/backend/records/Records.h"

// These are explicit instantiation definitions: the template bodies come from JsonRead.h and
// JsonWrite.h, and this is where their code for T is produced. A user that sees only the
// declarations links against it, so a record type without a line below gives an undefined symbol
// at link time. The expansion ends in its own semicolon, so the uses carry none.
#define OVF_RECORD_CODEC(T)                                                                   \
  template json::DecodeResult<T> json::Decode<T>(std::string_view, const json::ReadOptions&); \
  template std::string json::Encode<T>(const T&, const json::WriteOptions&);

// Answers that may be an error record instead, read with one parse.
#define OVF_ANSWER_CODEC(T) \
  template std::pair<json::DecodeResult<Error>, json::DecodeResult<T>> json::DecodeBoth<Error, T>( \
      std::string_view, const json::ReadOptions&);

namespace ovf {

// List each type once per macro, since a second explicit instantiation of the same template is
// ill-formed. The answer types further down appear in both lists because DecodeBoth is a template
// apart from Decode: OVF_ANSWER_CODEC(Poll) yields only DecodeBoth<Error, Poll>, not Decode<Poll>.
// Error is the fixed first half of each such pair.
OVF_RECORD_CODEC(Response)
OVF_RECORD_CODEC(Error)
OVF_RECORD_CODEC(Recipe)
OVF_RECORD_CODEC(Page)
OVF_RECORD_CODEC(Poll)
OVF_RECORD_CODEC(ThemeResponse)
OVF_RECORD_CODEC(HomeFeedResponse)
OVF_RECORD_CODEC(PagesResponse)
OVF_RECORD_CODEC(SearchResponse)
OVF_RECORD_CODEC(SearchOptionsResponse)
OVF_RECORD_CODEC(PhotoFramesResponse)
OVF_RECORD_CODEC(VideoURLResponse)
OVF_RECORD_CODEC(Candidate)
OVF_RECORD_CODEC(Category)
OVF_RECORD_CODEC(PageContent)
OVF_RECORD_CODEC(LintContent)
OVF_RECORD_CODEC(Latest)
OVF_RECORD_CODEC(Episode)
OVF_RECORD_CODEC(Ingredient)
OVF_RECORD_CODEC(Part)
OVF_RECORD_CODEC(ImageData)
OVF_RECORD_CODEC(Mugshot)
OVF_RECORD_CODEC(Tag)
OVF_RECORD_CODEC(CategorizedRecipe)
OVF_RECORD_CODEC(Suggestions)
OVF_RECORD_CODEC(CallToAction)
OVF_RECORD_CODEC(MixedContent)
OVF_RECORD_CODEC(Answer)
OVF_RECORD_CODEC(ThemeContent)
OVF_RECORD_CODEC(Lint)
OVF_RECORD_CODEC(PhotoFrame)
OVF_RECORD_CODEC(SmartTag)
OVF_RECORD_CODEC(Authentication)
OVF_RECORD_CODEC(RequestSearch)
OVF_RECORD_CODEC(RequestPoll)
OVF_RECORD_CODEC(RequestRating)
OVF_RECORD_CODEC(RequestRecipeDetail)
OVF_RECORD_CODEC(RequestHome)
OVF_RECORD_CODEC(RequestPhotoFrames)
OVF_RECORD_CODEC(RequestSearchOptions)
OVF_RECORD_CODEC(RequestTheme)
OVF_RECORD_CODEC(RequestPages)
OVF_RECORD_CODEC(RequestArticlePages)
OVF_RECORD_CODEC(RequestVideoPages)
OVF_RECORD_CODEC(RequestVideoURL)

OVF_ANSWER_CODEC(Response)
OVF_ANSWER_CODEC(Recipe)
OVF_ANSWER_CODEC(Page)
OVF_ANSWER_CODEC(Poll)
OVF_ANSWER_CODEC(ThemeResponse)
OVF_ANSWER_CODEC(HomeFeedResponse)
OVF_ANSWER_CODEC(PagesResponse)
OVF_ANSWER_CODEC(SearchResponse)
OVF_ANSWER_CODEC(SearchOptionsResponse)
OVF_ANSWER_CODEC(PhotoFramesResponse)
OVF_ANSWER_CODEC(VideoURLResponse)

}  // namespace ovf
