// Replaced by the media layer.
