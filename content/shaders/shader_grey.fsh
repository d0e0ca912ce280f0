// Draws a sprite in shades of grey (locked themes in the lobby). Pairs with the engine's
// position-texture-colour vertex shader: varyings v_fragmentColor and v_texCoord, sampler
// u_texture. Alpha is premultiplied, so the grey of a premultiplied colour stays premultiplied.
#ifdef GL_ES
precision mediump float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    vec4 color = texture2D(u_texture, v_texCoord) * v_fragmentColor;
    float grey = dot(color.rgb, vec3(0.299, 0.587, 0.114));
    gl_FragColor = vec4(vec3(grey), color.a);
}
