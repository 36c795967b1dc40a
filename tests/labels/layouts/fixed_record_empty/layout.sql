-- A fixed record where an empty constant, an empty text and a number without a format pad
-- nothing: on the ERP's database they are null, and a null pads to nothing.
INSERT INTO norax_ven.layout_exp (id_layout_exp, descricao, sql, ativo)
  VALUES (900, 'Caixa fixa vazia', 'SELECT '''' vazio, :PESO peso, :NUMERO_CAIXA caixa', 1);
INSERT INTO norax_ven.layout_exp_registro (id_layout_exp_registro, id_layout_exp, ordem, fixo)
  VALUES (1, 900, 1, 1);
INSERT INTO norax_ven.layout_exp_campo (id_layout_exp_registro, ordem, tipo, formato, tamanho, conteudo)
  VALUES (1, 1, 'C', NULL, 2, 'A'),
         (1, 2, 'C', NULL, 5, ''),
         (1, 3, 'V', NULL, 6, 'VAZIO'),
         (1, 4, 'V', NULL, 8, 'PESO'),
         (1, 5, 'V', NULL, 4, 'CAIXA'),
         (1, 6, 'C', NULL, 1, 'Z');
