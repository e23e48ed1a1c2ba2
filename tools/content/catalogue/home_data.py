"""The home feed's skeleton: highlights, rows, mixed rows (lints), call-to-action blocks and theme.

The service expands the uids named here into records and adds the poll and the "latest" times.
"""
from datetime import datetime, timezone

from people_data import SITE
from recipes_data import CATEGORY_TITLES

HIGHLIGHTED_PAGE = 403
HIGHLIGHTED_RECIPE = 1024
RECIPE_LATEST_SECONDS_BEFORE_START = 2 * 3600


def _created(iso):
    return float(datetime.strptime(iso, "%Y-%m-%dT%H:%M:%SZ").replace(tzinfo=timezone.utc).timestamp())


def _item(kind, title, image, **target):
    item = {"type": kind, "title": title, "image": image, "external_url": "", "recipe": None,
            "article": None, "video": None, "candidate": None, "is_new": None, "created": None}
    item.update(target)
    return item


def home(cat, recipes, pages, candidates, image_data, call_to_action, wide_size):
    def recipe_item(uid, is_new=None):
        r = recipes[uid]
        return _item("recipe", r["name"], r["images"][0], recipe=uid,
                     is_new=r["is_new"] if is_new is None else is_new)

    def page_item(uid):
        p = pages[uid]
        kind = "article" if p["type"] == "article" else "video"
        return _item(kind, p["title"], p["image"], created=p["created"], **{kind: uid})

    def external_item(title, emoji, colors, slug, url):
        picture = cat.picture(f"lints/{slug}.jpg", title, emoji, colors, (640, 480))
        return _item("external", title, image_data(picture, title, title), external_url=url)

    def candidate_item(uid):
        c = candidates[uid]
        return _item("candidate", f"Recepten van {c['title']}", c["image"], candidate=c["candidate_id"])

    lints = [
        {"title": "Nieuw op Ovenfeest", "items": [
            recipe_item(1037), page_item(403), page_item(301), recipe_item(1043),
            page_item(401), external_item("Het bakboek van seizoen 4", "📖", ["#FBE7C6", "#C8385A"], "bakboek",
                                          SITE + "/boek/seizoen-4")]},
        {"title": "De bakkers", "items": [candidate_item(uid) for uid in sorted(candidates)]},
        {"title": "Bakhacks", "items": [
            recipe_item(1043), recipe_item(1021), page_item(405), page_item(305),
            external_item("Meelsoorten uitgelegd", "🌾", ["#FCEBD0", "#C98A3D"], "meelsoorten",
                          SITE + "/technieken/meelsoorten"),
            # An item with no target at all: tapping it does nothing.
            _item("tip", "Tip: weeg alles vooraf af", recipes[1017]["images"][0])]},
        {"title": "Leeg", "items": []},
    ]

    rows = []
    for uid in CATEGORY_TITLES:
        members = [r["uid"] for r in recipes.values() if any(c["uid"] == uid for c in r["categories"])]
        rows.append({"category": uid, "recipes": members})

    content = [
        {"uid": 9001, "content_type": 5, **call_to_action("Bak mee met de kerststol", "recipe", 1024)},
        {"uid": 9002, "content_type": 5, **call_to_action("Lees: glutenvrij bakken", "article_page", 303)},
        {"uid": 9003, "content_type": 5, **call_to_action("Kijk de finale terug", "video_page", 401)},
        {"uid": 9004, "content_type": 5, **call_to_action("Bestel het bakboek", "external", SITE + "/boek/seizoen-4")},
    ]

    theme_picture = cat.picture("theme/winterbakken.jpg", "Winterbakken", "❄️", ["#FBF4EA", "#9E2443"], wide_size)
    theme = {
        "uid": 801, "name": "Winterbakken", "description": "Warme recepten voor koude dagen.",
        "images": [image_data(theme_picture, "Winterbakken", "Winterbakken")],
        "content": [{"uid": 8011, "content_type": 1, "title": "Kerst in de tent",
                     "text": "Deze maand staat alles in het teken van kerst.", "image": [],
                     "video_url": "", "video_image": ""}],
    }

    return {
        "highlighted_page": HIGHLIGHTED_PAGE,
        "highlighted_recipe": HIGHLIGHTED_RECIPE,
        "categorized_recipes": rows,
        "instructional_video_recipes": [r["uid"] for r in recipes.values() if r["instructional_video"]],
        "lints": lints,
        "content": content,
        "candidates": sorted(candidates),
        "theme": theme,
        "recipe_latest": RECIPE_LATEST_SECONDS_BEFORE_START,
    }
