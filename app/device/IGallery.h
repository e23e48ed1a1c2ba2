#pragma once

namespace ovf {

// The gallery and camera of the device bridge. Init binds it (a failure throws and reaches the
// manager's Init). Each call returns at once; the result comes later as an engine message with one
// text to the receiving element (GalleryManager's): "HandleImagePathReceived" (a photo taken, its
// file), "HandleImageGalleryPathReceived" (a photo chosen), "HandleVideoPathReceived" (a video
// recorded), "HandleVideoGalleryPathReceived" (a video chosen); the bridge may also deliver a photo as
// Base64 in "HandleImageEncodedReceived" / "HandleImageGalleryEncodedReceived". A cancelled or failed
// pick delivers nothing.
class IGallery {
  public:
    virtual ~IGallery() = default;

    virtual void Init() = 0;
    virtual void GetPictureFromCamera() = 0;
    virtual void GetPictureFromStorage() = 0;
    virtual void GetVideoFromCamera() = 0;
    virtual void GetVideoFromStorage() = 0;
};

}  // namespace ovf
