#!/usr/bin/env python3
"""Writes the sample catalogue (content/*.json) from the data modules in catalogue/.

The committed JSON is what the content service reads; this script is its source, so that uids,
pictures and clips stay consistent. Run it after editing a data module:

    python3 tools/content/make_catalogue.py            # writes into <repo>/content
    python3 tools/content/make_catalogue.py --out DIR  # writes elsewhere

The output is deterministic: running it twice gives the same files.
"""
import argparse
import json
import os
import re
import shutil
import sys
from datetime import datetime, timezone

# The data modules are imported from the source tree; leave no bytecode caches behind in it.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "catalogue"))

from recipes_data import RECIPES, SUGGESTIONS, CATEGORY_TITLES  # noqa: E402
from people_data import (CANDIDATES, EPISODES, BOOKS, ARTICLE_TAGS, VIDEO_TAGS, POLL,  # noqa: E402
                         PHOTO_FRAME_IDS, SITE)
from pages_data import ARTICLES, VIDEO_PAGES, PAGE_PICTURES, PAGE_CLIPS  # noqa: E402
from videos_data import GUIDS, VIDEOS, IMAGE_CAPTIONS  # noqa: E402
import home_data  # noqa: E402

MODULE = "Ovenfeest"

RECIPE_SIZE = (800, 600)
WIDE_SIZE = (960, 540)
BAKER_SIZE = (600, 600)
MUGSHOT_SIZE = (300, 300)
ANSWER_SIZE = (400, 400)

RECIPE_CLIP_CAPTIONS = {
    "focaccia": ["Focaccia met rozemarijn", "Stap 1: deeg roeren, niet kneden", "Stap 2: kuiltjes drukken",
                 "Stap 3: 20-25 minuten bakken"],
    "spritsen": ["Spritsen", "Stap 1: boter en suiker mengen", "Stap 2: strepen spuiten",
                 "Stap 3: half in chocolade"],
    "oliebollen": ["Oliebollen", "Stap 1: beslag 1 uur laten rijzen", "Stap 2: bollen draaien",
                   "Stap 3: poedersuiker erover"],
    "cupcakes": ["Cupcakes met botercrème", "Stap 1: beslag in de vormpjes", "Stap 2: toefjes spuiten",
                 "Stap 3: spikkels erop"],
}
RECIPE_CLIP_SECONDS = 10.0
PAGE_CLIP_SECONDS = 9.0
BROADCAST_CLIP_SECONDS = 12.0


class Catalogue:
    """Collects the pictures and clips that the records name, so each is listed exactly once."""

    def __init__(self):
        self.pictures = {}
        self.clips = {}

    def picture(self, file, title, emoji, colors, size):
        entry = {"file": file, "title": title, "emoji": emoji, "colors": list(colors),
                 "width": size[0], "height": size[1]}
        if file in self.pictures and self.pictures[file] != entry:
            raise SystemExit(f"picture {file} is described twice, differently")
        self.pictures[file] = entry
        return "${MEDIA}/" + file

    def clip(self, file, duration, picture, captions):
        spread = duration / max(1, len(captions))
        entry = {"file": file, "duration": round(duration, 3), "picture": picture,
                 "captions": [{"from": round(i * spread, 3), "to": round((i + 1) * spread, 3), "text": t}
                              for i, t in enumerate(captions)]}
        if file in self.clips:
            raise SystemExit(f"clip {file} is listed twice")
        self.clips[file] = entry


def broadcast_clip(cat, video_id, title, emoji, colors):
    """The clip that the service's stand-in for the broadcasting platform's player plays for a video id."""
    picture = f"video/{video_id}.jpg"
    cat.picture(picture, "", emoji, colors, WIDE_SIZE)
    cat.clip(f"player/{video_id}.mp4", BROADCAST_CLIP_SECONDS, picture,
             ["Ovenfeest", title, "Kijk de hele aflevering terug"])
    return video_id


def image_data(url, title, alternative="", description=""):
    return {"url": url, "title": title, "alternative": alternative, "description": description}


def unix(iso):
    return float(datetime.strptime(iso, "%Y-%m-%dT%H:%M:%SZ").replace(tzinfo=timezone.utc).timestamp())


def escape_markup(text):
    """Escapes a bare "&" the way the content API does, leaving entities that are already written."""
    return re.sub(r"&(?!amp;|nbsp;|quot;)", "&amp;", text)


def preparation_markup(steps, variant):
    """Wraps steps in the API's list markup; the three variants are the forms the API is seen to send."""
    items = [escape_markup(s) for s in steps]
    if variant == 0:
        return "<ul><li>" + "</li><li>".join(items) + "</li></ul>"
    if variant == 1:
        return "<ul>\r\n<li class=\"MsoNoSpacing\">" + "</li><li>".join(items) + "</li>\r\n</ul>"
    return "<p>Bereiding:</p>\r\n<ul><li>" + "</li><li>".join(items) + "</li></ul>\r\n<p>&nbsp;</p>"


def ingredient(text):
    amount, unit, name = text.split("|")
    value = float(amount.replace(",", ".")) if amount else 0.0
    return {"amount": int(value) if value.is_integer() else value, "unit": unit, "ingredient": name}


def ingredient_line(ing):
    amount = ing["amount"]
    words = ([str(amount).replace(".", ",")] if amount else []) + ([ing["unit"]] if ing["unit"] else [])
    return " ".join(words + [ing["ingredient"]])


def slug_of(name):
    return name.lower().replace(" ", "-")


def candidate_records(cat):
    records = {}
    for uid, number, name, subtitle, about, active, emoji, colors in CANDIDATES:
        slug = slug_of(name)
        image = image_data(cat.picture(f"bakers/{slug}.jpg", name, emoji, colors, BAKER_SIZE), name,
                           f"Portret van {name}")
        mugshot = image_data(cat.picture(f"bakers/{slug}-portret.jpg", name, emoji, colors, MUGSHOT_SIZE),
                             name, f"Pasfoto van {name}")
        record = {"uid": uid, "candidate_id": number, "title": name, "subtitle": subtitle, "abstract": about,
                  "image": image, "mugshot": mugshot, "active": active}
        # Active bakers carry their picture list; the others leave both lists out, as the API does.
        if active:
            record["active_image"] = [image]
            record["inactive_image"] = []
        record["url"] = f"{SITE}/bakkers/{slug}"
        records[uid] = record
    return records


def episode_record(number):
    for n, title, date in EPISODES:
        if n == number:
            return {"title": title, "broadcast_date": date, "url": f"{SITE}/afleveringen/{n}"}
    raise SystemExit(f"unknown episode {number}")


def recipe_record(cat, r, candidates, index):
    name = r["name"]
    images = [image_data(cat.picture(f"recipes/{r['slug']}.jpg", name, r["emoji"], r["colors"], RECIPE_SIZE),
                         name, f"Foto van {name.lower()}")]
    if r.get("images", 1) > 1:
        images.append(image_data(cat.picture(f"recipes/{r['slug']}-2.jpg", name, r["emoji"],
                                             list(reversed(r["colors"])), RECIPE_SIZE),
                                 name, f"Nog een foto van {name.lower()}"))
    parts = []
    for i, (part_name, ingredients, steps) in enumerate(r["parts"]):
        parts.append({"uid": r["uid"] * 10 + i + 1, "name": part_name,
                      "preparation": preparation_markup(steps, (index + i) % 3),
                      "ingredients": [ingredient(t) for t in ingredients]})
    video_url = ""
    if "video_url" in r:
        clip = f"recipe-clips/{r['slug']}.mp4"
        # Clips are made from pictures without a title, so that the captions have the bottom to themselves.
        cat.picture(f"video/{r['slug']}.jpg", "", r["emoji"], r["colors"], WIDE_SIZE)
        cat.clip(clip, RECIPE_CLIP_SECONDS, f"video/{r['slug']}.jpg", RECIPE_CLIP_CAPTIONS[r["video_url"]])
        video_url = "${VIDEO}/" + clip
    book = BOOKS[r["book"]] if "book" in r else ("", "", "")
    shopping = "\r\n".join([f"Boodschappen voor {name}:"] +
                           ["- " + ingredient_line(i) for p in parts for i in p["ingredients"]])
    record = {
        "uid": r["uid"], "name": name, "description": r["description"], "short_description": r["short"],
        "difficulty": r["difficulty"], "url": f"{SITE}/recepten/{r['slug']}", "images": images,
        "instructional_video": r.get("instructional", False),
        "video": broadcast_clip(cat, r["video"], name, r["emoji"], r["colors"]) if "video" in r else "",
        "video_url": video_url,
        "interactive_video_id": GUIDS[r["interactive"]] if "interactive" in r else "",
        "categories": [{"uid": c, "title": CATEGORY_TITLES[c]} for c in r["categories"]],
        "rating": r["rating"], "user_rating": 0.0, "is_favorite": False,
        "parts": parts,
        "candidate": candidates[r["candidate"]] if "candidate" in r else None,
        "episode": episode_record(r["episode"]) if "episode" in r else None,
        "tags": r["tags"], "shoppingList": shopping, "cooktime": r["cooktime"],
        "is_new": r.get("is_new", False), "gluten_free": r.get("gluten_free", False),
        "book_title": book[0], "book_source": book[1], "book_url": book[2],
    }
    if r["uid"] in SUGGESTIONS:
        record["suggestions"] = {"recipes": [{"uid": u} for u in SUGGESTIONS[r["uid"]]]}
    return record


def short_form(recipe):
    """The recipe as other records embed it: every field but its parts and suggestions."""
    return {k: v for k, v in recipe.items() if k not in ("parts", "suggestions")}


def page_clip(cat, key):
    title, emoji, colors, captions = PAGE_CLIPS[key]
    picture = f"video/{key}.jpg"
    still = cat.picture(picture, "", emoji, colors, WIDE_SIZE)
    file = f"page-clips/{key}.mp4"
    if file not in cat.clips:
        cat.clip(file, PAGE_CLIP_SECONDS, picture, captions)
    return "${VIDEO}/" + file, still


def page_record(cat, p, page_type, recipes):
    block_uid = p["uid"] * 100
    content = []
    for block in p["content"]:
        block_uid += 1
        kind = block[0]
        b = {"uid": block_uid}
        if kind == "text":
            b.update(content_type=1, title=block[1], text=block[2])
        elif kind == "image":
            title, emoji, colors = PAGE_PICTURES[block[1]]
            url = cat.picture(f"pages/blocks/{block[1]}.jpg", title, emoji, colors, WIDE_SIZE)
            b.update(content_type=2, image=image_data(url, title, title, block[2]))
        elif kind == "video":
            url, still = page_clip(cat, block[1])
            b.update(content_type=3, title=PAGE_CLIPS[block[1]][0], video_url=url, video_image=still)
        elif kind == "interactive":
            video = VIDEOS[block[1]]
            title, emoji, colors = video["main_picture"]
            still = cat.picture(f"video/{block[1]}.jpg", "", emoji, colors, WIDE_SIZE)
            first_clip = video["main"][0][0]
            b.update(content_type=3, title=title, video_url="${VIDEO}/" + GUIDS[block[1]] + "/" + first_clip,
                     interactive_video_id=GUIDS[block[1]], video_image=still)
        elif kind == "recipe":
            b.update(content_type=4, recipe=short_form(recipes[block[1]]))
        elif kind == "cta":
            b.update(content_type=5, **call_to_action(block[1], block[2], block[3]))
        else:
            raise SystemExit(f"unknown block kind {kind}")
        content.append(b)
    record = {
        "uid": p["uid"], "type": page_type, "title": p["title"], "description": p["description"],
        "video": broadcast_clip(cat, p["video"], p["title"], p["emoji"], p["colors"]) if "video" in p else "",
        "video_url": "", "interactive_video_id": "",
        "image": image_data(cat.picture(f"pages/{p['slug']}.jpg", p["title"], p["emoji"], p["colors"], WIDE_SIZE),
                            p["title"], p["title"]),
        "content": content, "tags": p["tags"], "created": unix(p["created"]),
    }
    if "video_url" in p:
        record["video_url"] = page_clip(cat, p["video_url"])[0]
    if "interactive" in p:
        record["interactive_video_id"] = GUIDS[p["interactive"]]
    return record


def call_to_action(title, button_type, target):
    block = {"button_title": title, "button_type": button_type, "button_external": "",
             "button_recipe": None, "button_article_page": None, "button_video_page": None}
    key = {"recipe": "button_recipe", "article_page": "button_article_page", "video_page": "button_video_page",
           "external": "button_external"}[button_type]
    block[key] = target
    return block


def node(kind, name, track, start, end, **fields):
    # "$type" must be the first key of every node object.
    return {"$type": f"{kind}, {MODULE}", "Name": name, "TrackType": track, "StartTime": start,
            "EndTime": end, **fields}


def interactive_video(cat, key):
    video = VIDEOS[key]
    guid = GUIDS[key]
    _, emoji, colors = video["main_picture"]
    main_picture = f"video/{key}.jpg"
    cat.picture(main_picture, "", emoji, colors, WIDE_SIZE)
    _, alt_emoji, alt_colors = video["alt_picture"]
    alt_picture = f"video/{key}-alt.jpg"
    cat.picture(alt_picture, "", alt_emoji, alt_colors, WIDE_SIZE)

    segments, t = [], 0.0
    for name, length in video["segments"]:
        segments.append(node("SegmentNodeData", name, 3, t, t + length))
        t += length
    nodes = []
    for file, start, end, captions in video["main"]:
        nodes.append(node("VideoNodeData", file.rsplit(".", 1)[0], 0, start, end, VideoPath=file))
        cat.clip(f"{guid}/{file}", end - start, main_picture, captions)
    for file, start, end, captions in video["secondary"]:
        nodes.append(node("VideoNodeData", file.rsplit(".", 1)[0], 1, start, end, VideoPath=file))
        cat.clip(f"{guid}/{file}", end - start, alt_picture, captions)
    for kind, name, start, end, fields in video["overlays"]:
        if kind == "button":
            nodes.append(node("ButtonNodeData", name, 2, start, end, LinkData=fields["LinkData"],
                              Text=fields["Text"], Anchoring=fields["Anchoring"]))
        elif kind == "image":
            nodes.append(node("ImageNodeData", name, 2, start, end, LinkData=fields["LinkData"],
                              ImagePath=fields["ImagePath"], Anchoring=fields["Anchoring"],
                              IsStill=fields["IsStill"], ContinueButtonText=fields["ContinueButtonText"]))
            cat.clip(f"{guid}/{fields['ImagePath']}", 0.0, main_picture, [IMAGE_CAPTIONS[fields["ImagePath"]]])
        elif kind == "text":
            nodes.append(node("TextNodeData", name, 2, start, end, LinkData=fields.get("LinkData"),
                              Title=fields["Title"], Subtitle=fields["Subtitle"], Text=fields["Text"],
                              Anchoring=fields["Anchoring"]))
        else:
            raise SystemExit(f"unknown overlay kind {kind}")
    # Nodes are checked in array order, so keep them in time order for readable logs.
    nodes.sort(key=lambda n: (n["StartTime"], n["TrackType"], n["Name"]))
    return {"NodeDatas": nodes, "Segments": segments}


def write_json(path, value):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        json.dump(value, f, ensure_ascii=False, indent=2)
        f.write("\n")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.normpath(os.path.join(here, "..", "..", "content")))
    out = parser.parse_args().out

    cat = Catalogue()
    candidates = candidate_records(cat)
    recipes = {}
    for index, r in enumerate(RECIPES):
        recipes[r["uid"]] = recipe_record(cat, r, candidates, index)
    pages = {p["uid"]: page_record(cat, p, "article", recipes) for p in ARTICLES}
    pages.update({p["uid"]: page_record(cat, p, "video", recipes) for p in VIDEO_PAGES})
    videos = {GUIDS[key]: interactive_video(cat, key) for key in VIDEOS}

    poll = {"uid": POLL["uid"], "question": POLL["question"], "description": POLL["description"],
            "answers": [{"uid": uid, "title": title,
                         "image": image_data(cat.picture(f"poll/{slug_of(title)}.jpg", title, emoji, colors,
                                                         ANSWER_SIZE), title, title),
                         "counter": counter}
                        for uid, title, emoji, colors, counter in POLL["answers"]],
            "end_in_hours": POLL["end_in_hours"]}
    home = home_data.home(cat, recipes, pages, candidates, image_data, call_to_action, WIDE_SIZE)

    # Generated folders are replaced whole so that a renamed uid leaves no stale file behind.
    for folder in ("recipes", "pages", "interactivevideo"):
        shutil.rmtree(os.path.join(out, folder), ignore_errors=True)
    for uid, record in recipes.items():
        write_json(os.path.join(out, "recipes", f"{uid}.json"), record)
    for uid, record in pages.items():
        write_json(os.path.join(out, "pages", f"{uid}.json"), record)
    for guid, data in videos.items():
        write_json(os.path.join(out, "interactivevideo", guid, "data.json"), data)
    write_json(os.path.join(out, "categories.json"),
               [{"uid": uid, "title": title} for uid, title in CATEGORY_TITLES.items()])
    write_json(os.path.join(out, "candidates.json"), list(candidates.values()))
    write_json(os.path.join(out, "tags.json"),
               {"article_tags": [{"uid": u, "title": t} for u, t in ARTICLE_TAGS],
                "video_tags": [{"uid": u, "title": t} for u, t in VIDEO_TAGS]})
    write_json(os.path.join(out, "poll.json"), poll)
    write_json(os.path.join(out, "home.json"), home)
    write_json(os.path.join(out, "photo-frames.json"),
               {"photo_frames": [{"uid": 900 + i, "id": fid, "name": f"Ovenfeest-lijst {fid}"}
                                 for i, fid in enumerate(PHOTO_FRAME_IDS, 1)]})
    write_json(os.path.join(out, "pictures.json"), sorted(cat.pictures.values(), key=lambda p: p["file"]))
    write_json(os.path.join(out, "clips.json"), sorted(cat.clips.values(), key=lambda c: c["file"]))
    print(f"{len(recipes)} recipes, {len(pages)} pages, {len(videos)} interactive videos, "
          f"{len(cat.pictures)} pictures, {len(cat.clips)} clips written to {out}")


if __name__ == "__main__":
    main()
