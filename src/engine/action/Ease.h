#pragma once
// Easing curves as stateless functions of the linear progress t (0..1). They return 0 at 0
// and 1 at 1; elastic and back curves overshoot in between.
namespace engine::ease {

float linear(float t);
// Rate curves: in = t^rate, out = t^(1/rate), in-out joins the two halves.
float easeIn(float t, float rate);
float easeOut(float t, float rate);
float easeInOut(float t, float rate);
float sineIn(float t);
float sineOut(float t);
float sineInOut(float t);
float exponentialIn(float t);
float exponentialOut(float t);
// Back curves pull back (in) or overshoot (out) by the usual 1.70158.
float backIn(float t);
float backOut(float t);
float backInOut(float t);
// Elastic curves: a decaying sine wave; the period is in units of the action's duration.
float elasticIn(float t, float period = 0.3f);
float elasticOut(float t, float period = 0.3f);
float elasticInOut(float t, float period = 0.3f);
float bounceOut(float t);
float bounceIn(float t);

}  // namespace engine::ease
